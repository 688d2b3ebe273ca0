#include "app/CommandLine.h"

#include <cstdlib>

namespace app {

namespace {
bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && out >= 0;
}
}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--seconds") {
            const std::string* v = value("a number of seconds");
            double d;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, d)) {
                error = "--seconds needs a non-negative number, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.seconds = d;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            double d;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, d) || d != static_cast<double>(static_cast<unsigned>(d))) {
                error = "--seed needs a whole non-negative number, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(d);
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--camera-path") {
            o.cameraPath = true;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

std::string UsageText() {
    return "Usage: dunor [options]\n"
           "  --help           show this text\n"
           "  --headless       run without a window (the default when there is no display)\n"
           "  --fullscreen     open the window full screen\n"
           "  --seconds N      quit after N seconds of frames\n"
           "  --seed S         seed the random source\n"
           "  --data-dir DIR   keep saves, logs and screenshots in DIR\n"
           "  --scene NAME     start in this scene instead of the first one\n"
           "  --camera-path    move the camera along the scene's camera path (always on headless)\n"
           "  --smoke SCRIPT   play a scripted run (\"menu-to-win\" or a script file) headless, then exit\n"
           "                   with 0 when every step came true\n"
           "  --window         with --smoke: play the run in a window\n"
           "  --shots DIR      with --smoke: save the run's screenshots in DIR (else the data folder)\n";
}

}  // namespace app

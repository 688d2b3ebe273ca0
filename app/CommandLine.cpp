/*
 * Turns the argument words into Options and tests whether a folder can hold the game's data.
 * Parsing touches no files; CheckDataFolder is the part that goes to the disk, and it may leave a
 * newly made folder behind. Both report failure through their return value, with a message for the
 * user in `error`.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace app {

namespace {

// A finite, non-negative decimal number: no hexadecimal, no "inf" or "nan", nothing out of range.
bool ParseNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    // from_chars ignores the locale and stops at the first character that does not fit, so "10s"
    // and "0x10" leave `stop` short of `end`. "1e3" is accepted as 1000.
    auto [stop, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
    // The order matters: on a conversion error `out` is left unset, so `ec` is tested before `out`
    // is read. from_chars itself accepts "inf" and "nan", hence isfinite.
    return !s.empty() && ec == std::errc() && stop == end && std::isfinite(out) && out >= 0;
}

}  // namespace

// The first bad argument ends the parse, even after --help. When an option is repeated, the last
// value wins.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` past the value so that the loop does not read it as an option. The next word
        // is taken as it stands, even with a leading dash: in "--scene --headless" the scene is
        // "--headless".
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
                error = "--seconds needs a finite non-negative decimal number, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.seconds = d;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            double d;
            if (!v) return std::nullopt;
            // Range first: converting a double outside the range of unsigned is itself undefined.
            if (!ParseNumber(*v, d) || d > static_cast<double>(std::numeric_limits<unsigned>::max()) ||
                d != std::trunc(d)) {
                error = "--seed needs a whole number from 0 to " +
                        std::to_string(std::numeric_limits<unsigned>::max()) + ", got \"" + *v + "\"";
                return std::nullopt;
            }
            // Exact, since only whole numbers in range get here: "1e3" gives 1000, while "1.5" was
            // refused by the trunc test.
            o.seed = static_cast<unsigned>(d);
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            // Empty text is refused because an empty dataDir means the default folder, which would
            // silently replace the one asked for.
            if (v->empty()) {
                error = "--data-dir needs a folder, got empty text";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--camera-path") {
            o.cameraPath = true;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return std::nullopt;
            // Likewise, an empty scene would mean the first scene.
            if (v->empty()) {
                error = "--scene needs a scene name, got empty text";
                return std::nullopt;
            }
            o.scene = *v;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

bool CheckDataFolder(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads report trouble without throwing. A missing path passes this test
    // and is created below.
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        error = "--data-dir \"" + dir + "\" is not a folder";
        return false;
    }
    // The result is not used, because it is also false when the folder already exists; the
    // is_directory test after it decides.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        error = "--data-dir \"" + dir + "\" cannot be created";
        return false;
    }
    // Saves, the log and screenshots all go there: a folder that takes no file is of no use.
    const fs::path probe = fs::path(dir) / (".dunor-write-check-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, before the file is removed. The
    // process id in the name keeps two running games from sharing a probe.
    bool writable = static_cast<bool>(std::ofstream(probe));
    // remove stands first so that it runs whatever the open gave. A probe that cannot be removed
    // also fails the folder.
    writable = fs::remove(probe, ec) && writable;
    if (!writable) {
        error = "--data-dir \"" + dir + "\" cannot be written";
        return false;
    }
    return true;
}

// Kept in step with the parsers by hand. --smoke, --window and --shots are read by
// RunSmokeIfAsked; ParseCommandLine rejects them as unknown.
std::string UsageText() {
    return "Usage: dunor [options]\n"
           "  --help           show this text\n"
           "  --headless       run without a window (the default when there is no display)\n"
           "  --fullscreen     open the window full screen\n"
           "  --seconds N      quit after N seconds of frames\n"
           "  --seed S         seed the random source\n"
           "  --data-dir DIR   keep saves, logs and screenshots in DIR\n"
           "  --scene NAME     start in this scene instead of the first one\n"
           "  --camera-path    move the camera along the scene's camera path\n"
           "  --smoke SCRIPT   play a scripted run (\"menu-to-win\" or a script file) headless, then exit\n"
           "                   with 0 when every step came true\n"
           "  --window         with --smoke: play the run in a window\n"
           "  --shots DIR      with --smoke: save the run's screenshots in DIR (else the data folder)\n";
}

}  // namespace app

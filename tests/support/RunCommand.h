#pragma once
// Runs a shell command as a child process and gathers what it prints, for tests that run the game binary.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// `redirect` is appended to the command: "2>&1" gathers stderr too.
inline CommandResult RunCommand(const std::string& command, const char* redirect = "2>&1") {
    CommandResult r;
    FILE* pipe = popen((command + " " + redirect).c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_support

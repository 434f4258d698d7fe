#pragma once

// Runs the built `sniper` program through the shell, as an author would from a terminal, for the
// tests of its content and level commands.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace scenes_testing {

struct Result {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// `arguments` are passed as written (quote paths yourself); `environment` is prefixed as
// shell assignments (`NAME='value'`).
inline Result RunSniper(const std::string& arguments, const std::string& environment = "") {
    const std::string command =
        environment + " '" + std::string(SNIPER_EXECUTABLE) + "' " + arguments + " 2>&1";
    Result run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace scenes_testing

/*
 * Runs an Xvfb server as a child process and points this process's DISPLAY at it. Start finds the
 * binary on PATH, spawns it with the write end of a pipe and blocks until the server reports its
 * display number there. The destructor undoes both steps: it unsets DISPLAY, then ends and reaps
 * the child. The environment belongs to the whole process, so Start has to come before a window is
 * opened, and the object has to outlive that window.
 */
#include "frontend/window/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

extern char** environ;

namespace frontend {

namespace {

// Gives the first executable match in PATH order, or an empty string. Empty entries, which a shell
// would read as the current directory, are skipped.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) continue;
        const std::string candidate = std::string(dir) + "/" + std::string(program);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

// A variable that is set but empty counts as no display.
bool DisplayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::unique_ptr<PrivateDisplay> PrivateDisplay::Start(std::string& error) {
    if (DisplayNamed()) return nullptr;
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
        error =
            "there is no display (DISPLAY is not set) and Xvfb is not installed to draw "
            "without one (Debian: apt-get install xvfb)";
        return nullptr;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "cannot start Xvfb: no pipe for its display number";
        return nullptr;
    }
    // The server picks a free display number itself and writes it to the pipe once it is ready.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {xvfb,          "-displayfd", fd,    "-screen",  "0",
                                     "1280x720x24", "-nolisten",  "tcp", "-nocursor"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps just the write end. The parent closes its own copy after the spawn, so a
    // server that dies early shows up as end of file on the read instead of a full timeout.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Its start-up chatter (keyboard maps, font paths) is not the user's business.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        error = "cannot start " + xvfb;
        return nullptr;
    }
    std::unique_ptr<PrivateDisplay> d(new PrivateDisplay());
    d->pid_ = pid;
    std::string number;
    // Reads byte by byte up to the newline: "99" and a newline make the display ":99". Each wait
    // lasts at most ten seconds and starts again after a signal; a timeout, an error or end of
    // file leaves the loop with what has arrived.
    for (;;) {
        pollfd p = {fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 10000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char c = 0;
        const ssize_t got = ::read(fds[0], &c, 1);
        if (got <= 0 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        error = "there is no display (DISPLAY is not set) and Xvfb did not start";
        return nullptr;  // the destructor stops what did start
    }
    d->name_ = ":" + number;
    ::setenv("DISPLAY", d->name_.c_str(), 1);
    return d;
}

PrivateDisplay::~PrivateDisplay() {
    // name_ is filled only on the path that also sets DISPLAY, so a failed start leaves the
    // environment alone.
    if (!name_.empty()) ::unsetenv("DISPLAY");
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // The wait collects the exit status, without which the child would stay behind as a
        // zombie.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

}  // namespace frontend

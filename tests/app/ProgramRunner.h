#pragma once

// Runs the built `sniper` program as a player or a script would, for the tests of its command
// line: exit codes, output, signals and what it leaves in the data folder.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "tests/support/TempFolder.h"

namespace app_testing {

namespace fs = std::filesystem;
using testing_support::TempFolder;

inline std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct RunOptions {
    std::vector<std::string> env;  // NAME=VALUE added to the environment
    bool unprivileged = false;     // as user "nobody" (root ignores file modes)
    fs::path workingDirectory;     // empty: the test's own
};

// Why the program cannot be started as user "nobody" (a folder on the way to it that only its
// owner may enter, as a root user's home), or nothing when it can or when runs stay as this user.
inline std::optional<std::string> WhyNobodyCannotStartTheProgram() {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::geteuid() != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
        ::_exit(::access(SNIPER_PROGRAM, X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    return std::string("user nobody cannot start ") + SNIPER_PROGRAM +
           " (a folder on its path is closed to other users); clone where every user may enter "
           "to run this test";
}

// One run of the program with stdout and stderr in files of a folder of its own.
class Program {
public:
    Program(std::vector<std::string> args, const RunOptions& options = {}) {
        ::chmod(out_.path().c_str(), 0777);
        std::vector<std::string> argv = {SNIPER_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        const passwd* nobody = options.unprivileged ? ::getpwnam("nobody") : nullptr;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int o = ::open(StdoutFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int e = ::open(StderrFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(o, STDOUT_FILENO);
            ::dup2(e, STDERR_FILENO);
            if (nobody != nullptr && ::geteuid() == 0 &&
                (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
                ::_exit(90);
            for (const auto& kv : options.env)
                ::putenv(const_cast<char*>(kv.c_str()));
            if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0)
                ::_exit(92);
            std::vector<char*> raw;
            for (auto& a : argv)
                raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(91);
        }
    }
    ~Program() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Exit status, or 128 + the signal that ended it.
    int Wait() {
        if (pid_ <= 0) return status_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // Waits (up to a minute) until stdout holds `text`.
    bool WaitForOutput(const std::string& text) {
        for (int i = 0; i < 6000; ++i) {
            if (out().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string out() const { return ReadAll(StdoutFile()); }
    std::string err() const { return ReadAll(StderrFile()); }

private:
    fs::path StdoutFile() const { return out_ / "stdout"; }
    fs::path StderrFile() const { return out_ / "stderr"; }
    TempFolder out_{"sniper-app-out"};
    pid_t pid_ = -1;
    int status_ = -1;
};

struct Result {
    int code;
    std::string out, err;
};
inline Result RunSniper(std::vector<std::string> args, const RunOptions& options = {}) {
    Program p(std::move(args), options);
    const int code = p.Wait();
    return {code, p.out(), p.err()};
}

// The store's entries as `prefs dump` prints them: key -> value.
inline std::map<std::string, std::string> Dump(const fs::path& dataDir) {
    const Result r = RunSniper({"prefs", "dump", "--data-dir", dataDir.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    std::map<std::string, std::string> entries;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t a = line.find('\t'), b = line.rfind('\t');
        if (a != std::string::npos && b > a) entries[line.substr(0, a)] = line.substr(b + 1);
    }
    return entries;
}

inline int Gold(const fs::path& dataDir) {
    const auto entries = Dump(dataDir);
    auto it = entries.find("\"Gold_\"");
    return it == entries.end() ? -1 : std::stoi(it->second);
}

// Sum of the earnings of the "mission won" lines. (No std::regex: GCC 12 warns inside it
// under the sanitizer presets.)
inline int PrintedEarnings(const std::string& out) {
    int sum = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("earnings ");
        if (line.find("mission won: ") != std::string::npos && at != std::string::npos)
            sum += std::stoi(line.substr(at + 9));
    }
    return sum;
}

inline size_t LongestDigitRun(const std::string& text) {
    size_t longest = 0, run = 0;
    for (char c : text) {
        run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The last line of the output, without its newline.
inline std::string LastLine(const std::string& out) {
    if (out.empty() || out.back() != '\n') return {};
    const size_t nl = out.size() >= 2 ? out.rfind('\n', out.size() - 2) : std::string::npos;
    const size_t begin = nl == std::string::npos ? 0 : nl + 1;
    return out.substr(begin, out.size() - 1 - begin);
}

inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace app_testing

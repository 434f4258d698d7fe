// The built `sniper` program, run as a player or a script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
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

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct RunOptions {
    std::vector<std::string> env;  // NAME=VALUE added to the environment
    bool unprivileged = false;     // as user "nobody" (root ignores file modes)
};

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
Result RunSniper(std::vector<std::string> args, const RunOptions& options = {}) {
    Program p(std::move(args), options);
    const int code = p.Wait();
    return {code, p.out(), p.err()};
}

// The store's entries as `prefs dump` prints them: key -> value.
std::map<std::string, std::string> Dump(const fs::path& dataDir) {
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

int Gold(const fs::path& dataDir) {
    const auto entries = Dump(dataDir);
    auto it = entries.find("\"Gold_\"");
    return it == entries.end() ? -1 : std::stoi(it->second);
}

// Sum of the earnings of the "mission won" lines. (No std::regex: GCC 12 warns inside it
// under the sanitizer presets.)
int PrintedEarnings(const std::string& out) {
    int sum = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("earnings ");
        if (line.find("mission won: ") != std::string::npos && at != std::string::npos)
            sum += std::stoi(line.substr(at + 9));
    }
    return sum;
}

size_t LongestDigitRun(const std::string& text) {
    size_t longest = 0, run = 0;
    for (char c : text) {
        run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The last line of the output, without its newline.
std::string LastLine(const std::string& out) {
    if (out.empty() || out.back() != '\n') return {};
    const size_t nl = out.size() >= 2 ? out.rfind('\n', out.size() - 2) : std::string::npos;
    const size_t begin = nl == std::string::npos ? 0 : nl + 1;
    return out.substr(begin, out.size() - 1 - begin);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// ---------------------------------------------------------------- options and help

TEST(SniperProgram, HelpShowsEveryDefaultAndTheEnvironment) {
    const Result root = RunSniper({"--help"});
    EXPECT_EQ(root.code, 0);
    for (const char* text : {"SNIPER_DATA_DIR", "SNIPER_CONTENT_DIR", "--seed UINT=1",
                             "~/.local/share/sniper", "--profile"})
        EXPECT_NE(root.out.find(text), std::string::npos) << text << "\n" << root.out;
    const Result autoHelp = RunSniper({"auto", "--help"});
    EXPECT_EQ(autoHelp.code, 0);
    for (const char* text :
         {"--missions INT:N>=1=3", "--minutes-per-mission FLOAT:X>0=10", "130/143"})
        EXPECT_NE(autoHelp.out.find(text), std::string::npos) << text << "\n" << autoHelp.out;
}

TEST(SniperProgram, GlobalOptionsWorkBeforeAndAfterTheSubCommand) {
    TempFolder before, after;
    const Result a =
        RunSniper({"--seed", "3", "--data-dir", before.path().string(), "auto", "--missions", "1"});
    const Result b =
        RunSniper({"auto", "--missions", "1", "--seed", "3", "--data-dir", after.path().string()});
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    // Same seed, same run: only the data folder named in the first line differs.
    auto body = [](const std::string& out) { return out.substr(out.find('\n')); };
    EXPECT_EQ(body(a.out), body(b.out));
    EXPECT_EQ(Dump(before.path()), Dump(after.path()));
    const Result dump = RunSniper({"prefs", "get", "Gold_", "--data-dir", after.path().string()});
    EXPECT_EQ(dump.code, 0) << dump.err;
}

TEST(SniperProgram, BadCountsGetAReadableMessage) {
    for (const char* bad : {"0", "-2", "many"}) {
        SCOPED_TRACE(bad);
        const Result r = RunSniper({"auto", "--missions", bad});
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("--missions: must be a whole number of 1 or more"), std::string::npos)
            << r.err;
        EXPECT_LT(LongestDigitRun(r.err), 12u) << r.err;
    }
    const Result r = RunSniper({"auto", "--minutes-per-mission", "0"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("must be a number above 0"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------- runs

// The last mission of a run used to end on its win screen, before Next credited its earnings.
TEST(SniperProgram, EveryMissionsEarningsAreInTheStoreWhenTheRunEnds) {
    TempFolder data;
    const std::string dir = data.path().string();
    const Result first = RunSniper({"--data-dir", dir, "auto", "--missions", "1"});
    ASSERT_EQ(first.code, 0) << first.err;
    const int start = Gold(data.path());
    const Result second = RunSniper({"--data-dir", dir, "auto", "--missions", "2"});
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(Count(second.out, "mission won"), 2) << second.out;
    EXPECT_EQ(Gold(data.path()), start + PrintedEarnings(second.out)) << second.out;
    EXPECT_NE(second.out.find("sniper: 2 won, 0 lost"), std::string::npos) << second.out;
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), "4");
}

// A cap meant for three missions once ended long runs after about 29.
TEST(SniperProgram, ALongRunPlaysWhatItWasAskedForAndTheCapScalesWithIt) {
    TempFolder data;
    const Result r = RunSniper({"--data-dir", data.path().string(), "auto", "--missions", "35"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Count(r.out, "mission won") + Count(r.out, "mission lost"), 35);
    // Each won mission moves the level on; a lost one is played again.
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), std::to_string(1 + Count(r.out, "mission won")));

    // The cap still stops a run that cannot finish, and says which cap it was.
    TempFolder capped;
    const Result c = RunSniper({"--data-dir", capped.path().string(), "auto", "--missions", "2",
                                "--minutes-per-mission", "0.05"});
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("--minutes-per-mission 0.05 for 2 missions"), std::string::npos) << c.err;
    EXPECT_NE(c.out.find("sniper: 0 won, 0 lost"), std::string::npos) << c.out;
}

TEST(SniperProgram, SigintAndSigtermEndTheRunWithItsSummaryAndAFoldedStore) {
    for (const auto& [signal, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(code);
        TempFolder data;
        Program p({"--data-dir", data.path().string(), "auto", "--missions", "100000"});
        ASSERT_TRUE(p.WaitForOutput("mission won")) << p.out() << p.err();
        p.Signal(signal);
        ASSERT_EQ(p.Wait(), code) << p.err();
        const std::string out = p.out();
        const std::string summary = LastLine(out);
        EXPECT_EQ(summary.rfind("sniper: ", 0), 0u) << out;
        EXPECT_NE(summary.find(" won, "), std::string::npos) << out;
        EXPECT_NE(summary.find(" shots; next mission "), std::string::npos) << out;
        EXPECT_NE(p.err().find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos)
            << p.err();
        // Folded: the main file holds everything on its own.
        std::error_code ec;
        const fs::path wal = data / (std::string(engine::PrefsStore::kFileName) + "-wal");
        EXPECT_TRUE(!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0);
        EXPECT_GE(Gold(data.path()), 0);
    }
}

// ---------------------------------------------------------------- a store that cannot be written

// With a read-only store the run once printed "next mission 3", exited 0, and kept nothing.
TEST(SniperProgram, AStoreTheUserMayNotWriteStopsTheRunWithAPermissionMessage) {
    if (::getpwnam("nobody") == nullptr && ::geteuid() == 0) GTEST_SKIP() << "no user nobody";
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
    };
    for (const Case& c :
         {Case{"read-only-store", 0755, 0444}, Case{"read-only-folder", 0555, 0644}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = root / c.name;
        ASSERT_EQ(RunSniper({"--data-dir", data.string(), "auto", "--missions", "1"}).code, 0);
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody != nullptr && ::geteuid() == 0) {
            for (const auto& e : fs::directory_iterator(data))
                ASSERT_EQ(::chown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(::chown(data.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        ::chmod((data / engine::PrefsStore::kFileName).c_str(), c.fileMode);
        ::chmod(data.c_str(), c.folderMode);

        RunOptions asNobody;
        asNobody.unprivileged = true;
        const Result r =
            RunSniper({"--data-dir", data.string(), "auto", "--missions", "1"}, asNobody);
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(r.out.find("next mission"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("permission"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("prefs reset"), std::string::npos) << r.err;
        ::chmod(data.c_str(), 0755);
    }
}

// The disk refuses the store's writes part-way through a run, as a full disk would.
TEST(SniperProgram, AWriteThatFailsMidRunIsReportedAndTheRunExitsNonZero) {
    TempFolder data;
    const std::string dir = data.path().string();
    ASSERT_EQ(RunSniper({"--data-dir", dir, "auto", "--missions", "1"}).code, 0);
    const std::string level = Dump(data.path()).at("\"_Level\"");

    RunOptions failing;
    failing.env = {std::string("LD_PRELOAD=") + WRITE_FAILURE_SHIM, "SNIPER_SHIM_WAL_WRITES=0",
                   "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const Result r = RunSniper({"--data-dir", dir, "auto", "--missions", "1"}, failing);
    EXPECT_EQ(r.code, 3) << r.out << r.err;
    EXPECT_NE(r.err.find("progress was NOT saved"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("(NOT saved)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("prefs reset"), std::string::npos) << r.err;
    // Nothing the run claimed was kept, and what was there before is intact.
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), level);
}

}  // namespace

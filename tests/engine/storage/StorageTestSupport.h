/*
 * Gives the storage tests a scratch folder, whole-file reads and writes, a child process they can
 * stop at a chosen moment, and a check of a database file that does not go through the store. A
 * test can start the child on a folder, follow its reports over a pipe, and then end it by closing
 * its stdin or by SIGKILL. One object owns the child's pid and the parent's two pipe ends, and its
 * destructor gives up whatever it still holds.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace storage_test {

// Temp folders of these tests carry their own prefix, to tell leftovers apart.
class TempFolder : public testing_support::TempFolder {
public:
    TempFolder() : testing_support::TempFolder("sniper-prefs") {}
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The helper program with its stdin and stdout on pipes; read its reports line by line.
class HelperProcess {
public:
    HelperProcess(const std::string& mode, const std::filesystem::path& folder) {
        int in[2], out[2];
        // Close-on-exec keeps the original descriptors out of the child, which is left with just
        // the dup2 copies. If it inherited the write end of its own stdin, it would never see the
        // end of input after CloseStdin.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string program = PREFS_TEST_HELPER;
        std::string dir = folder.string();
        char* argv[] = {program.data(), const_cast<char*>(mode.c_str()), dir.data(), nullptr};
        // posix_spawn returns its error code and may leave the pid undefined on failure, so the
        // pid is reset for started() and the destructor.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        // The parent also gives up the child's ends. While it held a write end of the stdout pipe,
        // ReadLine would block after the child's death instead of returning false.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~HelperProcess() {
        CloseStdin();
        // The kill must come before the wait, because a child that loops forever would never exit
        // on its own.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (stdout_ >= 0) ::close(stdout_);
    }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line without its newline; false at the end of the output.
    bool ReadLine(std::string& line) {
        for (;;) {
            // One read may bring several lines or part of one, so the buffer is searched first.
            // From "k 1\nc" the caller gets "k 1", and "c" waits for its newline.
            if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            char chunk[4096];
            ssize_t n = ::read(stdout_, chunk, sizeof chunk);
            // A last line cut off before its newline is not handed out.
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    void CloseStdin() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }
    void Kill() { ::kill(pid_, SIGKILL); }
    // Exit status (or 128 + signal); -1 when it was already collected.
    int Wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Forgetting the pid makes a second Wait return -1 and keeps the destructor from
        // signalling a number that may by then belong to another process.
        pid_ = -1;
        // A child ended by SIGKILL gives 128 + 9 = 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string buffer_;
};

// What SQLite's own integrity check says of a file, opened directly ("ok" when sound).
inline std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without SQLITE_OPEN_CREATE a missing file is reported as "cannot open", not created empty
    // and then found sound.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            result = sqlite3_errmsg(db);
        // The statement has to go before the connection, since sqlite3_close refuses while one is
        // open.
        sqlite3_finalize(s);
    }
    // Also needed after a failed open, which usually still yields a handle; null is accepted.
    sqlite3_close(db);
    return result;
}

}  // namespace storage_test

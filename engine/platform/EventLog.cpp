/*
 * Appends events as JSON lines to a file, and reads such files back. Write stamps each event with
 * the time and frame last given to SetClock, builds the line outside the lock, then takes the lock
 * to count its bytes, rotate the file if needed and write. Callers reach the log through current,
 * which falls back to a shared discarding log while none is installed. Write failures are counted
 * rather than returned to the caller.
 */
#include "engine/platform/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::atomic<EventLog*> installed{nullptr};

bool Reserved(std::string_view key) {
    return key == "t" || key == "frame" || key == "source" || key == "event";
}
}  // namespace

// discarding_ is settled here for the log's whole life, so Write can test it without the lock
// while a rotation may be changing fd_.
EventLog::EventLog(int fd, fs::path file) : fd_(fd), discarding_(fd < 0), file_(std::move(file)) {}

EventLog::~EventLog() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<EventLog> EventLog::Open(const fs::path& file, std::string& error) {
    std::error_code ec;
    // An empty file is not moved aside, so it cannot replace the kept log of an earlier run.
    if (fs::exists(file, ec) && fs::file_size(file, ec) > 0) {
        fs::path previous = file;
        previous.replace_extension(".previous.jsonl");
        fs::rename(file, previous, ec);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = file.string() + ": cannot create the event log: " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<EventLog>(new EventLog(fd, file));
}

std::unique_ptr<EventLog> EventLog::Discarding() {
    return std::unique_ptr<EventLog>(new EventLog(-1, {}));
}

void EventLog::SetClock(double unscaledSeconds, int frame) {
    clockSeconds_.store(unscaledSeconds, std::memory_order_relaxed);
    clockFrame_.store(frame, std::memory_order_relaxed);
}

void EventLog::Write(std::string_view source, std::string_view event,
                     const nlohmann::json& fields) {
    if (discarding_) return;
    nlohmann::ordered_json line;
    // The ordered object keeps insertion order, so the four fixed keys lead each line and the
    // caller's fields follow.
    line["t"] = clockSeconds_.load(std::memory_order_relaxed);
    line["frame"] = clockFrame_.load(std::memory_order_relaxed);
    line["source"] = source;
    line["event"] = event;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[Reserved(it.key()) ? "_" + it.key() : it.key()] = nlohmann::ordered_json(*it);
    // Text from outside (SDK payloads) may not be UTF-8; it must not cost the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';

    std::lock_guard<std::mutex> lock(writeMutex_);
    // The first test lets a line longer than the limit go into an empty file instead of rotating
    // again. With a limit of 100, 90 bytes held and a line of 20, the file rotates first and the
    // count restarts at 20.
    if (bytes_ > 0 && bytes_ + text.size() > rotateBytes_) RotateLocked();
    bytes_ += text.size();
    const char* p = text.data();
    size_t left = text.size();
    // A write may take just part of the text or be interrupted by a signal, so the loop goes on
    // from the first unwritten byte.
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Only the first failure is logged, so a full disk does not flood the log; later ones
            // just raise the count.
            if (failures_.fetch_add(1, std::memory_order_relaxed) == 0)
                Debug::LogError("[EventLog] cannot write ", file_.string(), ": ",
                                std::strerror(errno));
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    lines_.fetch_add(1, std::memory_order_relaxed);
}

// The caller must hold writeMutex_, since fd_ and bytes_ change here.
void EventLog::RotateLocked() {
    fs::path rotated = file_;
    rotated.replace_extension(".rotated.jsonl");
    std::error_code ec;
    fs::rename(file_, rotated, ec);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (ec || fd < 0) {
        // Keep writing where we were rather than lose the rest of the run's events.
        if (fd >= 0) ::close(fd);
        if (failures_.load(std::memory_order_relaxed) == 0)
            Debug::LogWarning("[EventLog] cannot start a new ", file_.string(),
                              "; it keeps growing");
        // Restarting the count puts off the next attempt until another full limit has been
        // written, rather than trying again on each line.
        bytes_ = 0;
        return;
    }
    ::close(fd_);
    fd_ = fd;
    bytes_ = 0;
}

EventLog& EventLog::current() {
    if (EventLog* log = installed.load(std::memory_order_acquire)) return *log;
    static std::unique_ptr<EventLog> discarding = Discarding();
    return *discarding;
}

// The log is not owned, so install null or another log before destroying this one; otherwise
// current would return a dangling reference.
void EventLog::Install(EventLog* log) {
    installed.store(log, std::memory_order_release);
}

std::vector<nlohmann::json> EventLog::ReadFile(const fs::path& file,
                                               content::ContentErrors& errors) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.Add(file.string(), "$", "cannot open the event log");
        return out;
    }
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        // With exceptions off, bad text, including an empty line, yields a discarded value that is
        // not an object, so it is reported below and reading goes on.
        auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (j.is_object())
            out.push_back(std::move(j));
        else
            errors.Add(file.string(), "line " + std::to_string(n),
                       "not a JSON object: " + text.substr(0, 80));
    }
    return out;
}

}  // namespace engine

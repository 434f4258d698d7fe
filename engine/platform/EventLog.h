#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"

namespace engine {

// What the platform and the simulated SDKs did in a run (addresses opened, pulses, dialogs,
// toasts, analytics events, ads shown, consent sent), one JSON object per line:
//   {"t":12.5,"frame":750,"source":"platform","event":"url_opened","url":"https://..."}
// "t" is unscaled seconds and "frame" the frame count, as of the last SetClock. Each line is
// written with one system call as it comes, so a crash loses nothing already written and a
// reader may follow the file as the run goes.
//
// Write may be called from any thread (simulated SDKs call back from their own); SetClock only
// from the main thread.
class EventLog {
public:
    static constexpr const char* kFileName = "events.jsonl";

    // Starts a fresh log at `file`; the log of the previous run is kept beside it as
    // events.previous.jsonl. Null with `error` set when the file cannot be created.
    static std::unique_ptr<EventLog> Open(const std::filesystem::path& file, std::string& error);
    // A log that writes nowhere (tests and tools that do not look at it).
    static std::unique_ptr<EventLog> Discarding();

    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // `fields` (an object) follow the fixed keys; a field named like one of them is written
    // with a leading underscore.
    void Write(std::string_view source, std::string_view event,
               const nlohmann::json& fields = nlohmann::json::object());
    void SetClock(double unscaledSeconds, int frame);

    // A long run keeps its log bounded: once the file holds this many bytes it is moved to
    // events.rotated.jsonl (replacing the one before) and a fresh file is started, so the two
    // hold the latest events and never more than twice this.
    static constexpr uint64_t kRotateBytes = 8u << 20;
    void SetRotateBytes(uint64_t bytes) { rotateBytes_ = bytes; }

    const std::filesystem::path& file() const { return file_; }
    uint64_t linesWritten() const { return lines_.load(std::memory_order_relaxed); }
    uint64_t writeFailures() const { return failures_.load(std::memory_order_relaxed); }

    // The log the platform and SDKs write to; a discarding one until the app installs one.
    static EventLog& current();
    static void Install(EventLog* log);  // not owned; null goes back to discarding

    // Every line of a log file, parsed. Lines that are not JSON objects are reported in
    // `errors` (path "line N") and left out.
    static std::vector<nlohmann::json> ReadFile(const std::filesystem::path& file,
                                                content::ContentErrors& errors);

private:
    EventLog(int fd, std::filesystem::path file);

    int fd_;  // -1: discarding; changes only under writeMutex_
    const bool discarding_;
    std::filesystem::path file_;
    std::mutex writeMutex_;  // keeps lines whole and in order between threads
    std::atomic<double> clockSeconds_{0.0};
    std::atomic<int> clockFrame_{0};
    std::atomic<uint64_t> lines_{0};
    std::atomic<uint64_t> failures_{0};
    uint64_t bytes_ = 0;  // in the current file; guarded by writeMutex_
    uint64_t rotateBytes_ = kRotateBytes;
    void RotateLocked();
};

}  // namespace engine

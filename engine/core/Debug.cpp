/*
 * Delivers a finished log line either to the installed sink or to stderr, with one mutex guarding
 * both replacement and use of the sink.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose:
            return "verbose";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        // Off is a threshold rather than a message level, so it falls through to the empty name.
        case LogLevel::Off:
            break;
    }
    return "";
}
}  // namespace

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void Debug::Emit(LogLevel level, std::string_view message) {
    // Held while the sink runs, so lines from several threads never interleave; a sink must not
    // log or call SetSink, since std::mutex is not recursive.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace engine

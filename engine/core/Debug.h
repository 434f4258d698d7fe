#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Verbose = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// The engine's log. Messages carry a subsystem prefix by convention ("[AI] ..."). Verbose lines
// (state-machine transitions and the like) are dropped unless the level asks for them.
class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <class... Args>
    static void LogVerbose(Args&&... args) {
        Write(LogLevel::Verbose, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Log(Args&&... args) {
        Write(LogLevel::Info, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void LogWarning(Args&&... args) {
        Write(LogLevel::Warning, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void LogError(Args&&... args) {
        Write(LogLevel::Error, std::forward<Args>(args)...);
    }

    static bool IsEnabled(LogLevel level) {
        return level >= minimumLevel_ && level != LogLevel::Off;
    }
    static void SetMinimumLevel(LogLevel level) { minimumLevel_ = level; }
    static LogLevel minimumLevel() { return minimumLevel_; }
    // Replaces where lines go; an empty sink restores the default (stderr).
    static void SetSink(Sink sink);
    static void Emit(LogLevel level, std::string_view message);

private:
    template <class... Args>
    static void Write(LogLevel level, Args&&... args) {
        if (!IsEnabled(level)) return;
        std::ostringstream os;
        (os << ... << std::forward<Args>(args));
        Emit(level, os.str());
    }

    static inline LogLevel minimumLevel_ = LogLevel::Info;
};

}  // namespace engine

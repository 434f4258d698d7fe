/*
 * Implements time stepping for the simulated world and the capture of log lines.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

namespace testing_support {

int TestWorld::StepSeconds(double seconds) {
    const double frame = config().frameTime;
    // Rounds up to whole frames. The small subtraction absorbs floating-point error, so 0.5 s at
    // 1/60 s stays 30 frames and does not become 31.
    const int frames = static_cast<int>(std::ceil(seconds / frame - 1e-9));
    StepFrames(frames);
    return frames;
}

int TestWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before stepping, so a condition that already holds returns 0.
        if (done()) return i;
        Step();
    }
    // The last frame's effect still counts.
    return done() ? maxFrames : -1;
}

LogCapture::LogCapture() : previousLevel_(engine::Debug::minimumLevel()) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Verbose);
    engine::Debug::SetSink([this](engine::LogLevel level, std::string_view text) {
        lines_.push_back(Line{level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink captures this object, so it must be detached before the lines are destroyed.
    engine::Debug::SetSink(nullptr);
    engine::Debug::SetMinimumLevel(previousLevel_);
}

bool LogCapture::Contains(std::string_view fragment, engine::LogLevel atLeast) const {
    for (const auto& l : lines_)
        if (l.level >= atLeast && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(engine::LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace testing_support

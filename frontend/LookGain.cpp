#include "frontend/LookGain.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {
// Below this the view's own motion drowns the push: a lesson from it is mostly noise.
constexpr float kSmallestLesson = 0.5f;  // degrees expected in one frame
constexpr float kStill = 0.01f;          // degrees: the view did not turn
// A turn this big in one frame, the way of a whole count's push, is the push's doing, not sway.
constexpr float kClearTurn = 2.0f;  // degrees
}  // namespace

void LookGain::Learn(float axis, float turned) {
    if (std::fabs(axis) < 0.05f) return;
    const float expected = axis * gain_;
    // An estimate so small that even the largest push is expected to turn the view less than
    // its own motion would never be corrected by small lessons alone: the view plainly turning
    // far more than expected is the lesson then, or the hand keeps throwing it across the mark
    // and back, frame after frame, and never aims again.
    if (std::fabs(expected) < kSmallestLesson &&
        (std::fabs(axis) < 1.0f || std::fabs(turned) < kClearTurn))
        return;
    if (std::fabs(turned) < 0.25f * std::fabs(expected)) {
        // Much less than expected once: the view stopped at the end of its range, or lags. Frame
        // after frame while the view keeps turning, it is the estimate that is wrong, and
        // ignoring that would keep it wrong for good.
        if (std::fabs(turned) < kStill || ++weak_ < 3) return;
    } else {
        weak_ = 0;
    }
    const float g = turned / axis;
    if ((g > 0) != (gain_ > 0)) {
        // The other way round, clearly and more than once: the axis is inverted.
        if (++against_ >= 3) {
            gain_ = -gain_;
            against_ = 0;
            weak_ = 0;
        }
        return;
    }
    against_ = 0;
    const float size = std::clamp(std::fabs(g), 0.25f * std::fabs(gain_), 4.0f * std::fabs(gain_));
    gain_ = std::copysign(0.5f * std::fabs(gain_) + 0.5f * size, gain_);
}

}  // namespace frontend

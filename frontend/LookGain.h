#pragma once

namespace frontend {

// How far the view turns for one unit of one look axis (the bot gives a count of its device),
// learned from what the view did. The answer changes under the bot's feet (the scope has its own
// sensitivity, a setting may invert an axis), and the view also turns by itself (recoil, sway, the
// walk to the next firing point), so the estimate must follow real changes quickly and shrug off
// the rest.
class LookGain {
public:
    explicit LookGain(float initial) : gain_(initial) {}

    float value() const { return gain_; }

    // `axis` was pushed last frame and the view turned `turned` degrees along it since.
    void Learn(float axis, float turned);

private:
    float gain_;
    int against_ = 0;  // clear turns the other way than expected, in a row
    int weak_ = 0;     // turns much smaller than expected, in a row
};

}  // namespace frontend

#pragma once

namespace engine {

// Easing curves: progress 0..1 in, eased progress out (0 at the start, 1 at the end; Back and
// Elastic overshoot in between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

enum class LoopType {
    Restart,      // every loop runs from the start value
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop continues from where the previous one ended
};

struct Easing {
    // `overshoot` is the Back overshoot (default 1.70158), the Elastic amplitude (default 1) or
    // the number of Flash swings (default 1); `period` is the Elastic period (default 0.3 of the
    // duration, 0.45 for InOutElastic) or the Flash decay. A NaN picks the default.
    //
    // Flash eases: the duration is cut into n = overshoot swings (at least 1) of equal length;
    // odd swings run from the start value to the end value, even ones back, each along the
    // curve of its kind (Flash: linear, InFlash: t², OutFlash: 1 − (1 − t)², InOutFlash: the
    // in-out quadratic). With period p in 0..1 the swings after the first shrink toward the
    // final value: at x swings into the tween (x = t·n > 1) the distance from the final value is
    // scaled by 1 − p·(x − 1)/n (p = 0: every swing full).
    // With an odd n the tween ends at the end value, with an even n back at the start; a
    // fractional n ends part-way through its last swing. A single swing is a quick in-out
    // curve that lands on the end value.
    static float Evaluate(Ease ease, float t, float overshoot, float period);
};

}  // namespace engine

/*
 * Turns tween progress into eased progress by pure calculation, with no state kept between calls.
 * Evaluate clamps t and picks the curve: polynomial, sine, exponential, circular and back shapes
 * are worked out in place, while bounce, elastic and flash use the helpers before it. Outside the
 * Flash family, the InOut formulas squeeze an in and an out half together so that they meet at
 * 0.5. The helpers rely on Evaluate having clamped t and replaced NaN parameters first.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas share the factor 7.5625 = 2.75² and are shifted so that neighbours meet at 1. At
// t = 2 / 2.75 the second gives 7.5625 · (0.5 / 2.75)² + 0.75 = 0.25 + 0.75 = 1, where the third
// also starts, so changing one constant alone opens a jump.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Finds the shift for which amplitude · sin(shift · 2π / period) is 1, so OutElastic leaves from 0
// whatever the amplitude. At amplitude 1 asin gives π/2, hence period / 4; below 1 the quotient
// would leave asin's domain.
float ElasticShift(float amplitude, float period) {
    return amplitude < 1.0f ? period / 4.0f : period / kTwoPi * std::asin(1.0f / amplitude);
}

float FlashCurve(Ease ease, float u) {
    switch (ease) {
        case Ease::InFlash:
            return u * u;
        case Ease::OutFlash:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case Ease::InOutFlash:
            return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        default:
            return u;
    }
}

float FlashEase(Ease ease, float t, float swings, float decay) {
    const float n = std::max(1.0f, swings);
    const int last = static_cast<int>(std::ceil(n - 1e-6f));
    const float x = t * n;
    // Swings count from 1, and the tolerance keeps a seam with the swing that ends there even if x
    // rounds slightly above it. At t = 0 ceil gives 0, which the clamp lifts to 1.
    int k = static_cast<int>(std::ceil(x - 1e-6f));
    k = std::clamp(k, 1, last);
    const float u = std::clamp(x - static_cast<float>(k - 1), 0.0f, 1.0f);
    const float c = FlashCurve(ease, u);
    const bool towardsEnd = (k % 2) == 1;
    const float full = towardsEnd ? c : 1.0f - c;
    const float p = std::clamp(decay, 0.0f, 1.0f);
    if (p == 0.0f || x <= 1.0f) return full;
    // Later swings stay nearer the final value (the end for an odd swing count, the start for an
    // even one); the shrinking is continuous so the swings do not jump at their seams.
    const float target = (last % 2) == 1 ? 1.0f : 0.0f;
    // Equals 1 at x = 1, so it joins the undecayed first swing without a step. For n = 3, p = 1
    // and x = 2, full is 0 and keep is 2/3, giving 1 + (0 − 1) · 2/3 = 1/3.
    const float keep = 1.0f - p * (x - 1.0f) / n;
    return target + (full - target) * keep;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    // Besides pinning the ends, this keeps the square roots of the Circ curves from getting a
    // negative argument.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return 1.0f + u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f + 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            // The power is still about 0.001 at t = 0, so the start is returned exactly; the other
            // Expo cases do likewise at their ends.
            return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            const float a = std::isnan(overshoot) ? 1.0f : std::max(overshoot, 1.0f);
            // A zero or negative period also takes the default, since the period is a divisor
            // below.
            float p = std::isnan(period) || period <= 0
                          ? (ease == Ease::InOutElastic ? 0.45f : 0.3f)
                          : period;
            const float s = ElasticShift(a, p);
            if (ease == Ease::InElastic) {
                const float u = t - 1.0f;
                return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p));
            }
            if (ease == Ease::OutElastic)
                return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
            // Here u runs from −1 to 1, and at 0 both halves give 0.5 because the shift makes a ·
            // sin(−s · 2π / p) equal −1.
            const float u = 2.0f * t - 1.0f;
            if (u < 0.0f)
                return -0.5f * a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p);
            return 0.5f * a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * kTwoPi / p) + 1.0f;
        }
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack: {
            const float s = std::isnan(overshoot) ? 1.70158f : overshoot;
            if (ease == Ease::InBack) return t * t * ((s + 1.0f) * t - s);
            if (ease == Ease::OutBack) {
                const float u = t - 1.0f;
                return u * u * ((s + 1.0f) * u + s) + 1.0f;
            }
            // Each half is scaled by 0.5, so the larger factor keeps the default dip near 0.1, as
            // in InBack.
            const float s2 = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            // Bounce in is bounce out turned around in both time and value.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashEase(ease, t, std::isnan(overshoot) ? 1.0f : overshoot,
                             std::isnan(period) ? 0.0f : period);
    }
    // Reached only for a value outside the enumerators, which then behaves as Linear.
    return t;
}

}  // namespace engine

#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace engine {

// Scalar helpers with the engine's semantics. Game code ported from the engine relies on the
// exact edge behaviour (Sign(0) == 1, Round to even, Repeat never negative), so keep them.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float, as the engine reports on desktop CPUs (no flush-to-zero).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // The int overloads are constrained templates so that a call mixing a float with integer
    // literals, such as Clamp(speed, 0, 10), takes the float overload as the engine's does.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    template <std::same_as<int> T>
    static constexpr int Clamp(T value, T min, T max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b, as the engine: callers divide by the span and must not see NaN.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    template <std::same_as<int> T>
    static constexpr int Abs(T value) {
        return value < 0 ? -value : value;
    }
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    template <std::same_as<int> T>
    static constexpr int Min(T a, T b) {
        return a < b ? a : b;
    }
    template <std::same_as<int> T>
    static constexpr int Max(T a, T b) {
        return a > b ? a : b;
    }
    // An empty list gives 0, as the engine's params overloads do.
    static constexpr float Min(std::initializer_list<float> values) {
        return Fold(values, [](float a, float b) { return a < b; });
    }
    static constexpr float Max(std::initializer_list<float> values) {
        return Fold(values, [](float a, float b) { return a > b; });
    }
    static constexpr int Min(std::initializer_list<int> values) {
        return Fold(values, [](int a, int b) { return a < b; });
    }
    static constexpr int Max(std::initializer_list<int> values) {
        return Fold(values, [](int a, int b) { return a > b; });
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Half-way cases go to the even neighbour, as the engine. Written out rather than left to
    // the FPU rounding mode so results cannot depend on who last touched that mode.
    static float Round(float f) {
        const float lower = std::floor(f);
        const float diff = f - lower;
        if (diff < 0.5f) return lower;
        if (diff > 0.5f) return lower + 1.0f;
        return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
    static int RoundToInt(float f) { return ToInt(Round(f)); }

    // Result in [0, length): never negative, unlike fmod.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Shortest signed difference in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Tolerance relative to the larger magnitude, with a floor for values near zero.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Critically damped spring towards target; currentVelocity carries state between frames.
    // deltaTime is explicit because frame time belongs to the world, not to this module.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // Unlimited speed. deltaTime is the fifth argument here, whereas the engine's own
    // five-argument form takes maxSpeed there: a ported call with a speed limit needs all six.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

    // Non-positive values are not powers of two.
    static constexpr bool IsPowerOfTwo(int value) {
        return value > 0 && (value & (value - 1)) == 0;
    }
    // The next power of two at or above value; 0 for values <= 0 and for values above 2^30,
    // whose answer does not fit an int.
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0 || value > (1 << 30)) return 0;
        std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    // Ties go up (3 -> 4), as the engine.
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value > (1 << 30)) return 1 << 30;
        const int next = NextPowerOfTwo(value);
        const int previous = next >> 1;
        return value - previous < next - value ? previous : next;
    }

private:
    template <class T, class Before>
    static constexpr T Fold(std::initializer_list<T> values, Before before) {
        if (values.size() == 0) return T{};
        T best = *values.begin();
        for (T v : values) {
            if (before(v, best)) best = v;
        }
        return best;
    }
    // Saturates instead of the undefined behaviour of an out-of-range cast; NaN gives 0.
    static int ToInt(float f) {
        if (!(f == f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (f < -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// How a legacy clip behaves at its end, with the engine's values. Default means "the clip's
// own mode, else the component's", and plays once when nothing says otherwise.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// Transform properties a legacy clip can key.
enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles };

struct Keyframe3 {
    float time = 0.0f;  // seconds from the clip's start
    Vector3 value;
};

// One keyed property of one transform: the animated object's own (empty path) or a child's
// ("Panel/Icon"). Values between keys are interpolated linearly and held beyond the ends.
struct AnimationCurve3 {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<Keyframe3> keys;  // sorted by time

    Vector3 Evaluate(float time) const;
};

// A legacy clip: a name, a length and optionally keyed transform properties. Named assets are
// shared process-wide like the engine's; a clip is immutable once components use it.
class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds; always > 0
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationCurve3> curves;

    static std::shared_ptr<AnimationClip> Create(std::string name, float length,
                                                 WrapMode wrapMode = WrapMode::Default);

    // Registering a name again replaces it.
    static void Register(std::shared_ptr<const AnimationClip> clip);
    static std::shared_ptr<const AnimationClip> Find(std::string_view name);
    static void ClearRegistry_();
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

enum class PointType { Locked = 0, Active = 1, Completed = 2 };
enum class PointStyle { Normal = 0, Special = 1, Boss = 2 };

// One look of a mission point (locked, active or completed), in its three styles.
struct PointInfo {
    engine::Ref<engine::GameObject> BaseObject;
    engine::Ref<engine::GameObject> NormalObject;
    engine::Ref<engine::GameObject> SpecialObject;
    engine::Ref<engine::GameObject> BossObject;
    // Each of these may be unset.
    engine::Ref<engine::GameObject> BossTagObject;
    engine::Ref<engine::GameObject> BossSparks;
    engine::Ref<engine::GameObject> BossIconLogo;
    engine::Ref<engine::GameObject> BossIconBase;
    engine::Ref<engine::GameObject> SpecialTagObject;
    std::vector<engine::Ref<engine::GameObject>> NormalActiveObject;
    std::vector<engine::Ref<engine::GameObject>> BossActiveObject;
    std::vector<engine::Ref<engine::Text>> LevelNumberText;

    void SetActive(bool value, PointStyle PointHasX, int LevelNumber);

    // The number as a point shows it: at least three digits (7 gives "007").
    static std::string FormatLevelNumber(int LevelNumber);
};

#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Prepares a shop screen (weapons or agents) each time it opens: shows the objects that go with
// it (its showcase) and has the shop view the equipped item; hides them again when it closes.
class ShopScreenHelper : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> ToShowItemsBase;
    bool IsWeaponsScreen = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

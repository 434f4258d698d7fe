#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "meta/ChestAndKeyType.h"

namespace engine {
class Animation;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// One closed chest of the chest room. What it holds is decided when it is clicked, not when
// it is made: the room pays its table in order whichever chest the player picks.
class ChestAndKeyButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> myButton;
    engine::Ref<engine::Animation> ChestAnimation;
    engine::Ref<engine::GameObject> MultiValueBase;
    engine::Ref<engine::Text> MultiValueText;
    engine::Ref<engine::Image> ShowIcon;
    engine::Ref<engine::Image> ShowIconToMove;
    float ShowIconToMoveSpeed = 0.65f;  // seconds, unscaled
    engine::Ref<engine::Text> AmmountText;
    bool IsOpened = false;
    int Index = -1;  // the table entry it revealed; -1 while closed
    ChestAndKeyType TypeIs = ChestAndKeyType::Gold;
    int AmmountValue = -1;
    // The closed and opened looks; the prize is inside the opened one.
    engine::Ref<engine::GameObject> ClosedLook;
    engine::Ref<engine::GameObject> OpenedLook;

    void SetData(ChestAndKeyType type, int amount, int index, const std::string& text,
                 const std::string& sprite);
    // The opening: shown open, badge gone, no more clicks.
    void ButtonClicked();
    void ShowMultiplier(int Value);
    // After a second the prize's copy flies to the header counter and is hidden there.
    void FlyPrizeTo(engine::Transform* target);

protected:
    void Awake() override;
};

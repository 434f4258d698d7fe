/*
 * Takes one chest from closed to opened, on the manager's orders. A click changes nothing here: it
 * is passed to the manager, which calls SetData at once, ButtonClicked when the key reaches the
 * chest, and then FlyPrizeTo for a prize that has a header counter.
 */
#include "meta/ChestAndKeyButton.h"

#include "common/UiUtil.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ChestAndKeyManager.h"

void ChestAndKeyButton::Awake() {
    if (engine::Button* b = myButton.get()) {
        engine::Ref<ChestAndKeyButton> self = this;
        b->onClick.AddListener(this, [self] {
            ChestAndKeyManager* m = ChestAndKeyManager::instance.get();
            if (m != nullptr && self) m->OpenBtn(self.get());
        });
    }
    UiUtil::Show(MultiValueBase, false);
    UiUtil::Show(OpenedLook, false);
    UiUtil::Show(ClosedLook, true);
    if (ShowIconToMove) UiUtil::Show(ShowIconToMove->gameObject(), false);
}

// A set Index marks the chest as taken while its key is still flying, since IsOpened turns true
// only in ButtonClicked; OpenBtn refuses a chest on either sign.
void ChestAndKeyButton::SetData(ChestAndKeyType type, int amount, int index,
                                const std::string& text, const std::string& sprite) {
    TypeIs = type;
    AmmountValue = amount;
    Index = index;
    UiUtil::SetText(AmmountText, text);
    UiUtil::SetSprite(ShowIcon, sprite);
    UiUtil::SetSprite(ShowIconToMove, sprite);
}

void ChestAndKeyButton::ButtonClicked() {
    IsOpened = true;
    UiUtil::Show(MultiValueBase, false);
    if (engine::Button* b = myButton.get()) b->interactable = false;
    UiUtil::Show(ClosedLook, false);
    UiUtil::Show(OpenedLook, true);
    if (engine::Animation* a = ChestAnimation.get()) a->Play();
}

void ChestAndKeyButton::ShowMultiplier(int Value) {
    UiUtil::SetText(MultiValueText, "<size=10>x</size>" + std::to_string(Value));
    UiUtil::Show(MultiValueBase, true);
}

void ChestAndKeyButton::FlyPrizeTo(engine::Transform* target) {
    engine::Image* icon = ShowIconToMove.get();
    // With nothing to fly there is no tween end to refresh the header, so it is done here.
    if (icon == nullptr || target == nullptr) {
        if (ChestAndKeyManager* m = ChestAndKeyManager::instance.get()) m->RefreshHeader();
        return;
    }
    engine::Transform* t = icon->transform();
    if (ShowIcon) t->SetPosition(ShowIcon->transform()->position());
    UiUtil::Show(icon->gameObject(), true);
    engine::Ref<engine::Image> flying = icon;
    engine::Tweens::KillTweensOf(t);
    // At the default speed the copy lands about 1.65 seconds after this call: 1 second of delay,
    // then 0.65 of flight. The header is refreshed on landing, so its counter changes as the prize
    // arrives.
    engine::Tweens::Move(t, target->position(), ShowIconToMoveSpeed)
        .SetDelay(1.0f)
        .SetEase(engine::Ease::InOutFlash)
        .SetUpdate(true)
        .SetTarget(t)
        .OnComplete([flying] {
            if (engine::Image* i = flying.get()) UiUtil::Show(i->gameObject(), false);
            if (ChestAndKeyManager* m = ChestAndKeyManager::instance.get()) m->RefreshHeader();
        });
}

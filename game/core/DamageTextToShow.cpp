/*
 * Keeps a hit label on a spot in the world by projecting that spot onto the HUD in LateUpdate.
 * SetUp has to run before StartTracking, since it makes the tracked point and hands over the
 * camera and margins. StartTracking moves the point and arms a delayed stop, which merely drops
 * CanTrackObject; the next LateUpdate sees that and hides the object.
 */
#include "game/core/DamageTextToShow.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/HudPlacement.h"

void DamageTextToShow::SetUp(engine::Transform* parent, engine::Camera* PlayerCameraX,
                             engine::Vector2 ScreenClampsX, engine::Vector2 XOffsets,
                             engine::Vector2 YOffsets) {
    // Each call creates another point object and forgets the earlier one, so a pop-up needs one
    // call, not one per hit.
    engine::GameObject* point =
        engine::GameObject::Create("TrackPosOf_" + gameObject()->name, parent);
    TrackObject = point->transform();
    ScreenClamps = ScreenClampsX;
    XOffset = XOffsets;
    YOffset = YOffsets;
    PlayerCamera = PlayerCameraX;
}

void DamageTextToShow::StartTracking(const engine::Vector3& TrackPos, int DamageToShow) {
    StartUse = true;
    CanTrackObject = true;
    engine::GameObject* shown = DamageShow.get();
    // Hidden here and shown again by LateUpdate in the same pass that places it, so the label does
    // not flash at its old spot.
    if (shown != nullptr) shown->SetActive(false);
    if (engine::Transform* t = TrackObject.get()) t->SetPosition(TrackPos);
    if (engine::Text* text = shown ? shown->GetComponent<engine::Text>() : nullptr) {
        // Written in place: the label's string keeps its storage between hits.
        char digits[16];
        // Sixteen characters are enough for a 32-bit int, whose longest form, -2147483648, takes
        // 11. to_chars writes no terminator, hence the end pointer.
        const auto end = std::to_chars(digits, digits + sizeof digits, DamageToShow).ptr;
        text->text.assign(digits, end);
        text->color = engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
    }
    // A pop-up restarted while it shows gets the whole delay again.
    CancelInvoke("StopTrackObject");
    Invoke("StopTrackObject", DestroyDelay, &DamageTextToShow::StopTrackObject);
    const int variant = engine::Random::Range(0, 3);
    if (engine::Animator* a = DamageTextAnimator.get())
        a->SetFloat("PopType", static_cast<float>(variant));
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void DamageTextToShow::DestroyHud() {
    gameObject()->SetActive(false);
    StartUse = false;
    CanTrackObject = false;
}

void DamageTextToShow::LateUpdate() {
    if (!StartUse) return;
    if (!CanTrackObject) {
        DestroyHud();
        return;
    }
    engine::Transform* point = TrackObject.get();
    if (engine::GameObject* shown = DamageShow.get())
        if (point != nullptr && point->gameObject()->activeInHierarchy() && !shown->activeSelf())
            shown->SetActive(true);
    if (point == nullptr) return;
    auto* self = dynamic_cast<engine::RectTransform*>(transform());
    auto* base = self ? dynamic_cast<engine::RectTransform*>(self->parent()) : nullptr;
    engine::Vector2 p = hud::ProjectOnBase(PlayerCamera.get(), base, point->position());
    if (ClampInScreen) p = hud::ClampToMargins(p, ScreenClamps, XOffset, YOffset);
    OnScreenPostions = engine::Vector3(p.x, p.y, 0.0f);
    hud::PlaceOnBase(self, p);
}

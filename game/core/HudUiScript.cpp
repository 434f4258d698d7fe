/*
 * Keeps one marker over a moving point: each frame the point is projected into the parent's
 * rectangle, the marker is turned towards the edge the point lies beyond, and the position is
 * clamped and applied. StartUp has to run first, since LateUpdate does nothing until StartUse is
 * set. The screen size and margins are copied at that moment, so a later change of the base's size
 * does not reach a running marker.
 */
#include "game/core/HudUiScript.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/HudPlacement.h"

void HudUiScript::StartUp(engine::Transform* FollowObject, engine::Camera* PlayerCameraX,
                          engine::Vector2 ScreenClampsX, engine::Vector2 XOffsets,
                          engine::Vector2 YOffsets) {
    TrackObject = FollowObject;
    PlayerCamera = PlayerCameraX;
    ScreenClamps = ScreenClampsX;
    XOffset = XOffsets;
    YOffset = YOffsets;
    StartUse = true;
}

void HudUiScript::LateUpdate() {
    if (!StartUse) return;
    engine::Transform* followed = TrackObject.get();
    if (followed == nullptr) {
        StartUse = false;
        Destroy(gameObject());
        return;
    }
    if (engine::GameObject* icon = Icon.get()) {
        // The icon is switched rather than this object, which must stay active to get the
        // LateUpdate that shows the icon again.
        const bool on = followed->gameObject()->activeInHierarchy();
        if (icon->activeSelf() != on) icon->SetActive(on);
    }
    auto* self = dynamic_cast<engine::RectTransform*>(transform());
    auto* base = self ? dynamic_cast<engine::RectTransform*>(self->parent()) : nullptr;
    engine::Vector2 p = hud::ProjectOnBase(PlayerCamera.get(), base, followed->position());
    if (ClampInScreen) {
        if (RotateOutScreen) {
            RotationInUse = engine::Vector3::zero;
            // Uses the point before clamping, because a clamped one could not pass these strict
            // tests. With width 1000 and XOffset (50, -50) the limits are 50 and 950, so x = 1100
            // turns the marker by 90 degrees.
            if (p.x > ScreenClamps.x + XOffset.y)
                RotationInUse.z = 90.0f;
            else if (p.x < XOffset.x)
                RotationInUse.z = -90.0f;
            // The top edge overrides a side: a point beyond the top right corner gets 180, not 90.
            if (p.y > ScreenClamps.y + YOffset.y) RotationInUse = engine::Vector3(0, 0, 180.0f);
            // One of four turns, nearly always the one the marker already has: rebuilt and
            // written only on a change.
            if (!turnValid_ || std::memcmp(&RotationInUse, &turnFor_, sizeof turnFor_) != 0) {
                turnFor_ = RotationInUse;
                turn_ = engine::Quaternion::Euler(RotationInUse);
                turnStored_ = engine::Quaternion::Normalize(turn_);  // as the transform keeps it
                turnValid_ = true;
            }
            // Compared with the normalized copy, since the raw turn_ could differ in its last bits
            // and cause a write each frame.
            const engine::Quaternion had = transform()->localRotation();
            if (std::memcmp(&had, &turnStored_, sizeof had) != 0)
                transform()->SetLocalRotation(turn_);
        }
        p = hud::ClampToMargins(p, ScreenClamps, XOffset, YOffset);
    }
    OnScreenPostions = engine::Vector3(p.x, p.y, 0.0f);
    hud::PlaceOnBase(self, p);
}

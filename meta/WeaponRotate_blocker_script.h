#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

class CameraRotate;

// The spin area over a showcase: a finger held on it lets the connected camera follow the
// finger; lifting it gives the camera back its idle spin.
class WeaponRotate_blocker_script : public engine::MonoBehaviour,
                                    public engine::IPointerDownHandler,
                                    public engine::IPointerUpHandler {
public:
    engine::Ref<CameraRotate> ConnectedCameraScript;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The picture quality row of a settings screen: one toggle, like the other rows. The button that
// shows is the one that switches to the other level (HighBtn reads "LOW" and turns the quality
// up; LowBtn reads "HIGH" and turns it down).
class QualitySettings : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> HighBtn;
    engine::Ref<engine::Button> LowBtn;

    void ShowButtons();

protected:
    void Start() override;
    void OnEnable() override;
};

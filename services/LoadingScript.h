#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace NorvaneMediation {

// The optional loading bar shown while the services start: slow while they are starting,
// quick once all are started.
class LoadingScript : public engine::MonoBehaviour {
public:
    static inline engine::Ref<LoadingScript> Instance;

    engine::Ref<engine::Image> LoadingFillImage;
    engine::Ref<engine::Slider> LoadingFillSlider;
    engine::Ref<engine::Text> LoadingText;
    bool IsUsingLoading = false;
    float LoadingTextValue = 0.0f;  // 0..1

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace NorvaneMediation

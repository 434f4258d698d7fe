#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

class UiSystem;

// Sizes its rectangle to its content's layout size (a list that grows with its items).
class ContentSizeFitter : public UIBehaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    ~ContentSizeFitter() override;

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    UiSystem* system_ = nullptr;
};

}  // namespace engine

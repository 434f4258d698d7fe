#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component with an `enabled` switch. Disabling it stops the engine's per-frame calls and
// sends OnDisable; it does not stop routines started on it.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) {
        if (enabled_ == value) return;
        enabled_ = value;
        SyncEnabledState_();
    }

protected:
    bool InternalEnabledFlag() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine

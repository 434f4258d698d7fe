#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
struct JointState;
}

// A ball-and-socket joint with twist and swing limits between the Rigidbody on this object and
// connectedBody (the world when unset): ragdoll bones hang together with these. The joint's
// rest pose is the pose the bodies have when it is made.
class CharacterJoint final : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);

    // Set before the joint becomes active; changes later apply when it is re-enabled.
    Vector3 anchor{0, 0, 0};       // local to this object
    Vector3 axis{1, 0, 0};         // twist axis, local
    Vector3 swingAxis{0, 1, 0};    // local
    float lowTwistLimit = -20.0f;  // degrees; the socket twists as far as the larger of the two
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;     // degrees about swingAxis
    float swing2Limit = 40.0f;     // degrees about the third axis
    bool enableCollision = false;  // between the two joined bodies

    physics_internal::JointState& state_() const { return *state_ptr_; }

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    std::unique_ptr<physics_internal::JointState> state_ptr_;
    Ref<Rigidbody> connectedBody_;
};

}  // namespace engine

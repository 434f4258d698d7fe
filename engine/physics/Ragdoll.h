#pragma once

namespace engine {

class Transform;

// Switches every Rigidbody under a root between animated (kinematic) and simulated in one go,
// so the parts of a body start falling on the same step. Toggling each part's isKinematic
// does the same.
class Ragdoll {
public:
    static int SetKinematic(Transform* root, bool kinematic);  // returns the number of parts
};

}  // namespace engine

/*
 * Gathers the bodies under a root into a list, passes each the same flag and returns the list's
 * size, or 0 for a null root.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

int Ragdoll::SetKinematic(Transform* root, bool kinematic) {
    if (root == nullptr) return 0;
    std::vector<Rigidbody*> parts;
    root->gameObject()->GetComponentsInChildren(parts, true);
    for (Rigidbody* rb : parts)
        rb->SetIsKinematic(kinematic);
    return static_cast<int>(parts.size());
}

}  // namespace engine

/*
 * Forwards the static scene queries to the current physics world, after reducing the trigger
 * option to a yes or no. Without a world the queries answer false, zero or an empty vector. The
 * vector and the buffer variants share one world routine and differ in which output they pass as
 * null. Linecasts and the sphere check are built on other queries of this class.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

namespace {

// Collide and Ignore override the global setting. UseGlobal reads it at the time of the call, so a
// change applies from the next query on.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

physics_internal::WorldImpl* Impl() {
    PhysicsWorld* pw = PhysicsWorld::Find();
    return pw != nullptr ? &pw->impl_() : nullptr;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The null hit pointer only skips filling in the details; the search for the closest hit is
    // the same as in the overload below.
    auto* impl = Impl();
    return impl != nullptr && impl->Raycast(origin, direction, maxDistance, layerMask,
                                            HitsTriggers(triggers), nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    auto* impl = Impl();
    return impl != nullptr && impl->Raycast(origin, direction, maxDistance, layerMask,
                                            HitsTriggers(triggers), &hitInfo);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The direction may stay unnormalized because the world scales it to unit length, which is why
    // the length goes in separately. From (0,0,0) to (0,3,4) the ray is limited to 5 units. Equal
    // end points give a zero direction and hit nothing.
    return Raycast(start, end - start, Vector3::Distance(start, end), layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, hitInfo, Vector3::Distance(start, end), layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (auto* impl = Impl())
        impl->RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), nullptr,
                         0, &hits);
    return hits;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* results, int capacity,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto* impl = Impl();
    // The world routine writes to the buffer whenever no vector is given, so a null buffer must be
    // stopped here.
    if (impl == nullptr || results == nullptr || capacity <= 0) return 0;
    return impl->RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(triggers),
                            results, capacity, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    if (auto* impl = Impl())
        impl->OverlapSphere(position, radius, layerMask, HitsTriggers(triggers), nullptr, 0,
                            &found);
    return found;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, Collider** results, int capacity,
                                   int layerMask, QueryTriggerInteraction triggers) {
    auto* impl = Impl();
    if (impl == nullptr || results == nullptr || capacity <= 0) return 0;
    return impl->OverlapSphere(position, radius, layerMask, HitsTriggers(triggers), results,
                               capacity, nullptr);
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // One slot is enough for a yes or no, and the walk ends as soon as it is filled. The default
    // mask leaves out the Ignore Raycast layer, unlike that of the overlap queries.
    Collider* any = nullptr;
    return OverlapSphereNonAlloc(position, radius, &any, 1, layerMask, triggers) > 0;
}

void Physics::SyncTransforms() {
    if (auto* impl = Impl()) impl->Sync();
}

void Physics::ResetSettings_() {
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    queriesHitTriggers = true;
    queriesHitBackfaces = false;
}

}  // namespace engine

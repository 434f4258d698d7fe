// Scene queries: rays and overlaps walk Bullet's broadphase trees themselves (nearest node first,
// pruned by the best hit so far) and test each collider's exact shape.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine::physics_internal {

namespace {

// Effectively unbounded rays are clipped here; the trees cannot take infinite end points.
constexpr float kMaxRayLength = 1.0e6f;

// Clips the ray's range [0, maxT] against the box's three pairs of planes and reports a hit while
// something is left of it. With a box from x = 2 to 4, an origin at 0 and inv 1, the x slab leaves
// 2 to 4; with maxT = 1 it leaves nothing. tEntry is 0 when the origin is inside the box and is
// not written on a miss.
bool SlabTest(const btDbvtVolume& v, Vector3 o, const float inv[3], float maxT, float& tEntry) {
    float tmin = 0.0f, tmax = maxT;
    const btVector3& mn = v.Mins();
    const btVector3& mx = v.Maxs();
    for (int i = 0; i < 3; ++i) {
        float t1 = (mn[i] - o[i]) * inv[i];
        float t2 = (mx[i] - o[i]) * inv[i];
        // A negative direction reaches the far-side plane first, so the two are swapped to keep t1
        // the entry.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    tEntry = tmin;
    return true;
}

// The comparisons include equality, so boxes that only touch still overlap.
bool BoxOverlap(const btDbvtVolume& v, Vector3 mn, Vector3 mx) {
    const btVector3& a = v.Mins();
    const btVector3& b = v.Maxs();
    return a.x() <= mx.x && b.x() >= mn.x && a.y() <= mx.y && b.y() >= mn.y && a.z() <= mx.z &&
           b.z() >= mn.z;
}

// The filter every query applies before the exact test: the object's layer is in the mask,
// and triggers only when the query asks for them.
bool Accepts(const ColliderState* cs, int mask, bool triggers) {
    // A negative layer becomes a huge unsigned number, so the one test against 32 rejects both
    // ends and keeps the shift below defined.
    const unsigned layer = static_cast<unsigned>(cs->owner->gameObject()->layer);
    const bool inMask = layer < 32u && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    return inMask && (triggers || !cs->owner->isTrigger());
}

// Components near zero get a huge finite value instead of infinity, since 0 times infinity would
// be NaN for an origin lying exactly on a plane. For a slab from 0 to 2 and no movement along it,
// an origin at 1 gives -1e30 to 1e30, no limit at all, while one at 3 gives two negative values
// and so a miss.
void InverseDirection(Vector3 d, float inv[3]) {
    for (int i = 0; i < 3; ++i)
        inv[i] = std::fabs(d[i]) > 1e-20f ? 1.0f / d[i] : (d[i] < 0.0f ? -1e30f : 1e30f);
}

// One tree along a ray: nearer child first and nodes behind the best hit skipped, so a
// closest-hit ray touches only the leaves in front of what it finally hits. `leaf` takes a leaf
// and the bound so far and gives the new bound.
template <class Stack, class Leaf>
void WalkRay(const btDbvtNode* root, Vector3 o, const float inv[3], float& bound, Stack& stack,
             Leaf&& leaf) {
    float t;
    if (root == nullptr || !SlabTest(root->volume, o, inv, bound, t)) return;
    // The stack is the caller's scratch, cleared but not freed, so a leaf callback must not start
    // another walk on the same one.
    stack.clear();
    stack.push_back({root, t});
    while (!stack.empty()) {
        const auto e = stack.back();
        stack.pop_back();
        // The bound may have shrunk since this node was pushed. A node at exactly the bound is
        // still opened, because a hit at equal distance can win on instance ID.
        if (e.t > bound) continue;
        if (e.node->isleaf()) {
            bound = leaf(e.node, bound);
            continue;
        }
        const btDbvtNode* c0 = e.node->childs[0];
        const btDbvtNode* c1 = e.node->childs[1];
        float t0, t1;
        const bool h0 = SlabTest(c0->volume, o, inv, bound, t0);
        const bool h1 = SlabTest(c1->volume, o, inv, bound, t1);
        if (h0 && h1) {
            // The stack is last in, first out, so the farther child goes in first. With entries at
            // 2 and 5 the child at 2 is opened next, and if it yields a hit at 3 the other is
            // dropped when popped.
            if (t0 <= t1) {
                stack.push_back({c1, t1});
                stack.push_back({c0, t0});
            } else {
                stack.push_back({c0, t0});
                stack.push_back({c1, t1});
            }
        } else if (h0) {
            stack.push_back({c0, t0});
        } else if (h1) {
            stack.push_back({c1, t1});
        }
    }
}

// One tree's leaves whose boxes meet [mn, mx]; false once `leaf` asked to stop.
template <class Leaf>
bool WalkBox(const btDbvtNode* root, Vector3 mn, Vector3 mx, std::vector<const btDbvtNode*>& stack,
             Leaf&& leaf) {
    if (root == nullptr) return true;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!BoxOverlap(node->volume, mn, mx)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            continue;
        }
        if (!leaf(node)) return false;
    }
    return true;
}

}  // namespace

// The callback returns the new bound: a smaller one prunes the rest of the walk, the one it was
// given keeps every leaf in reach. The bound carries over from the first tree to the second.
template <class Visit>
void WorldImpl::VisitRay(Vector3 o, Vector3 d, float maxT, Visit&& visit) {
    float inv[3];
    InverseDirection(d, inv);
    float bound = maxT;
    for (int set = 0; set < 2; ++set)
        WalkRay(broadphase_->m_sets[set].m_root, o, inv, bound, rayStack_,
                [&](const btDbvtNode* leaf, float b) {
                    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
                    return visit(static_cast<const btCollisionObject*>(proxy->m_clientObject), b);
                });
}

// The callback returns false to stop, which also skips the second tree.
template <class Visit>
void WorldImpl::VisitBox(Vector3 mn, Vector3 mx, Visit&& visit) {
    for (int set = 0; set < 2; ++set)
        if (!WalkBox(broadphase_->m_sets[set].m_root, mn, mx, boxStack_,
                     [&](const btDbvtNode* leaf) {
                         const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
                         return visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                     }))
            return;
}

// Here the bound is the caller's own variable, so hits already found in Bullet's trees prune this
// walk too.
template <class Visit>
void WorldImpl::VisitParkedRay(Vector3 o, Vector3 d, float& bound, Visit&& visit) {
    float inv[3];
    InverseDirection(d, inv);
    WalkRay(parts_.m_root, o, inv, bound, rayStack_, [&](const btDbvtNode* leaf, float b) {
        auto* cs = static_cast<ColliderState*>(leaf->data);
        // Parts of kinematic bodies in Bullet's world were met in its trees.
        return cs->body->parked ? visit(cs, b) : b;
    });
}

// Hands over parts whether their body is parked or not; callers that care must check for
// themselves.
template <class Visit>
void WorldImpl::VisitParts(Vector3 mn, Vector3 mx, Visit&& visit) {
    WalkBox(parts_.m_root, mn, mx, boxStack_,
            [&](const btDbvtNode* leaf) { return visit(static_cast<ColliderState*>(leaf->data)); });
}

void WorldImpl::WantPartsNear(Vector3 mn, Vector3 mx) {
    VisitParts(mn, mx, [](ColliderState* cs) {
        cs->body->wanted = true;
        return true;
    });
}

namespace {

// `d` must have unit length, or r.t would not be a world distance.
void FillHit(RaycastHit& hit, const ColliderState* cs, Vector3 o, Vector3 d, const RayResult& r) {
    hit.point = o + d * r.t;
    hit.normal = r.normal;
    hit.distance = r.t;
    hit.triangleIndex = r.triangle;
    hit.collider = cs->owner;
    Rigidbody* rb = cs->body != nullptr ? cs->body->owner : nullptr;
    hit.rigidbody = rb;
    hit.transform = rb != nullptr ? rb->transform() : cs->owner->transform();
}

// Hits at the same distance (coincident or touching colliders) go to the older collider, so the
// answer does not depend on how the broadphase tree happens to be shaped.
bool Nearer(float t, const ColliderState* cs, float bestT, const ColliderState* best) {
    if (best == nullptr || t < bestT) return true;
    return t == bestT && cs->owner->GetInstanceID() < best->owner->GetInstanceID();
}

// A strict order, as std::sort requires, with the instance ID settling equal distances.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

// An object's tag is either a single collider or a body with a list of them; objects without a tag
// are skipped. `fn` returns false to end the loop over a body's colliders.
template <class Fn>
void ForEachCollider(const btCollisionObject* obj, Fn&& fn) {
    const Tag* tag = static_cast<const Tag*>(obj->getUserPointer());
    if (tag == nullptr) return;
    if (tag->kind == Tag::kCollider) {
        fn(const_cast<ColliderState*>(static_cast<const ColliderState*>(tag)));
        return;
    }
    for (ColliderState* cs : static_cast<const BodyState*>(tag)->colliders)
        if (!fn(cs)) return;
}

}  // namespace

bool WorldImpl::Raycast(Vector3 origin, Vector3 dir, float maxDistance, int mask, bool triggers,
                        RaycastHit* hit) {
    const float len = dir.magnitude();
    // Written as a negated comparison so that a NaN distance is rejected as well; infinity passes
    // and is clipped below.
    if (len < 1e-12f || !(maxDistance > 0.0f)) return false;
    // Must come before the walks, which read the trees and shapes as they stand.
    Sync();
    const Vector3 d = dir / len;
    const float maxT = std::min(maxDistance, kMaxRayLength);
    const bool backfaces = Physics::queriesHitBackfaces;
    const ColliderState* best = nullptr;
    RayResult bestResult;
    float bound = maxT;
    VisitRay(origin, d, maxT, [&](const btCollisionObject* obj, float) {
        ForEachCollider(obj, [&](ColliderState* cs) {
            if (!Accepts(cs, mask, triggers)) return true;
            RayResult r;
            // Once there is a best hit, `bound` equals its distance, so it serves as both the
            // search limit and the distance to beat.
            if (RayTest(*cs, origin, d, bound, backfaces, r) && Nearer(r.t, cs, bound, best)) {
                bound = r.t;
                bestResult = r;
                best = cs;
            }
            return true;
        });
        return bound;
    });
    // Ties go to the older collider either way, so the order of the two walks does not show.
    VisitParkedRay(origin, d, bound, [&](ColliderState* cs, float) {
        if (!Accepts(cs, mask, triggers)) return bound;
        RayResult r;
        if (RayTest(*cs, origin, d, bound, backfaces, r) && Nearer(r.t, cs, bound, best)) {
            bound = r.t;
            bestResult = r;
            best = cs;
        }
        return bound;
    });
    if (best == nullptr) return false;
    if (hit != nullptr) FillHit(*hit, best, origin, d, bestResult);
    return true;
}

// With `all` set, every hit is appended and sorted at the end; otherwise `out` holds the nearest
// `capacity` hits, kept sorted as they arrive.
int WorldImpl::RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, int mask, bool triggers,
                          RaycastHit* out, int capacity, std::vector<RaycastHit>* all) {
    const float len = dir.magnitude();
    if (len < 1e-12f || !(maxDistance > 0.0f)) return 0;
    Sync();
    const Vector3 d = dir / len;
    const float maxT = std::min(maxDistance, kMaxRayLength);
    const bool backfaces = Physics::queriesHitBackfaces;
    int count = 0;
    auto test = [&](ColliderState* cs) {
        if (!Accepts(cs, mask, triggers)) return true;
        RayResult r;
        // Tests against the full length, not a shrinking bound, since farther hits count too.
        if (!RayTest(*cs, origin, d, maxT, backfaces, r)) return true;
        RaycastHit h;
        FillHit(h, cs, origin, d, r);
        if (all != nullptr) {
            all->push_back(h);
            ++count;
            return true;
        }
        // Keep the nearest `capacity` hits, sorted, in the caller's buffer.
        if (count < capacity) {
            // With room for 2 and hits at 2 and 5 held, a hit at 3 replaces the 5 and one at 7 is
            // dropped.
            out[count++] = h;
        } else if (capacity > 0 && Nearer(h, out[capacity - 1])) {
            out[capacity - 1] = h;
        } else {
            return true;
        }
        // The new hit sits in the last used slot and moves forward past farther ones: 2, 5, 1
        // becomes 2, 1, 5 and then 1, 2, 5.
        for (int k = count - 1; k > 0 && Nearer(out[k], out[k - 1]); --k)
            std::swap(out[k], out[k - 1]);
        return true;
    };
    // Returning the bound unchanged keeps the walk from pruning anything behind a hit.
    VisitRay(origin, d, maxT, [&](const btCollisionObject* obj, float bound) {
        ForEachCollider(obj, test);
        return bound;
    });
    float bound = maxT;
    VisitParkedRay(origin, d, bound, [&](ColliderState* cs, float b) {
        test(cs);
        return b;
    });
    if (all != nullptr)
        std::sort(all->begin(), all->end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return Nearer(a, b); });
    return count;
}

int WorldImpl::OverlapSphere(Vector3 center, float radius, int mask, bool triggers, Collider** out,
                             int capacity, std::vector<Collider*>* all) {
    // Rejects negative and NaN radii; a radius of zero is allowed and tests a point.
    if (!(radius >= 0.0f)) return 0;
    // Beyond saving work, this guarantees a free slot for the first write to `out`.
    if (all == nullptr && capacity <= 0) return 0;
    Sync();
    const Vector3 r(radius, radius, radius);
    int count = 0;
    bool more = true;
    auto test = [&](ColliderState* cs) {
        if (!Accepts(cs, mask, triggers)) return true;
        if (!SphereTest(*cs, center, radius)) return true;
        if (all != nullptr) {
            all->push_back(cs->owner);
            ++count;
            return true;
        }
        // Writes first, then checks for room: with a capacity of 1 the first match is stored and
        // the search ends.
        out[count++] = cs->owner;
        more = count < capacity;
        return more;
    };
    // The box around the sphere only gathers candidates; SphereTest decides on the exact shape.
    VisitBox(center - r, center + r, [&](const btCollisionObject* obj) {
        ForEachCollider(obj, test);
        // ForEachCollider does not report an early stop, so `more` carries it out to the tree
        // walk.
        return more;
    });
    // A full buffer must skip this walk, or the next match would be written past its end. Parts
    // whose body is not parked are passed over, as Bullet's trees have already offered them.
    if (more)
        VisitParts(center - r, center + r,
                   [&](ColliderState* cs) { return !cs->body->parked || test(cs); });
    return count;
}

}  // namespace engine::physics_internal

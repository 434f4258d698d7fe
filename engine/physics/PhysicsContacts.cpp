// Contacts and messages: turns Bullet's manifolds into trigger and collision pairs after each
// step and delivers the enter and exit messages.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine::physics_internal {

namespace {

// Kind 0 is trigger enter, 1 is trigger exit and any other value is collision enter; each uses
// only one of the last two arguments. A component appended by a handler is reached by the same
// loop and gets the message too.
void SendEvent(GameObject* go, int kind, Collider* other, const Collision& collision) {
    // Handlers may add components; walk by index and re-read the size.
    for (size_t i = 0; i < go->components().size(); ++i) {
        auto* mb = dynamic_cast<MonoBehaviour*>(go->components()[i].get());
        if (mb == nullptr) continue;
        if (kind == 0) {
            mb->SendTriggerEnter_(other);
        } else if (kind == 1) {
            mb->SendTriggerExit_(other);
        } else {
            mb->SendCollisionEnter_(collision);
        }
    }
}

}  // namespace

// Both kinds of record derive from Tag, so the kind must be checked before the downcast. For a
// body, the child index of the contact picks the collider, which requires the collider list to be
// in the order of the compound's children. An index outside the list, such as -1, falls back to
// the first collider.
ColliderState* WorldImpl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    const Tag* tag = static_cast<const Tag*>(obj->getUserPointer());
    if (tag == nullptr) return nullptr;
    if (tag->kind == Tag::kCollider)
        return const_cast<ColliderState*>(static_cast<const ColliderState*>(tag));
    const auto* bs = static_cast<const BodyState*>(tag);
    if (bs->colliders.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < bs->colliders.size())
        return bs->colliders[static_cast<size_t>(childIndex)];
    return bs->colliders.front();
}

// Drops the pairs without queuing exit events, so the next merge cannot follow a pointer to a
// collider that is gone. Removing entries keeps the rest in order, which the binary search and the
// merge rely on.
void WorldImpl::PurgePairs(const ColliderState* cs) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [cs](const Pair& p) { return p.a == cs || p.b == cs; }),
                 pairs_.end());
}

// Builds the sorted list of pairs touching after this step, compares it with the list of the
// previous step and queues an event for each difference that is reported. Nothing is sent here;
// DeliverEvents does that from the finished queue.
void WorldImpl::CollectContacts() {
    currentPairs_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        // The deepest point stands for the whole manifold. Distances of 0.01, -0.02 and 0 select
        // the second, since negative means penetration.
        int best = 0;
        for (int j = 1; j < n; ++j)
            if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance())
                best = j;
        const btManifoldPoint& pt = m->getContactPoint(best);
        ColliderState* c0 = ColliderOf(m->getBody0(), pt.m_index0);
        ColliderState* c1 = ColliderOf(m->getBody1(), pt.m_index1);
        if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
        // The null check matters: two colliders without a body have equal pointers but are not
        // parts of one body.
        if (c0->body != nullptr && c0->body == c1->body) continue;  // parts of one body
        const bool trigger = c0->owner->isTrigger() || c1->owner->isTrigger();
        // A solid pair counts only if at least one side belongs to a non-kinematic body.
        // inCompound is tested first because the body pointer is followed right after it. Trigger
        // pairs skip this test.
        if (!trigger) {
            const bool dyn0 = c0->inCompound && !c0->body->owner->isKinematic();
            const bool dyn1 = c1->inCompound && !c1->body->owner->isKinematic();
            if (!dyn0 && !dyn1) continue;
        }
        // Ordering the two by address gives a pair the same key whichever side Bullet lists first.
        // The last field remembers whether a is Bullet's body 0, which is needed later to orient
        // the normals.
        Pair p{std::min(c0, c1), std::max(c0, c1), trigger, m, c0 < c1};
        // A pair that touched keeps going while Bullet keeps its contact; a new one must touch.
        const bool known = std::binary_search(pairs_.begin(), pairs_.end(), p);
        // A gap of 0.01 rejects a new pair but keeps a known one, so an object that jitters around
        // zero distance does not send enter again and again.
        if (!known && pt.getDistance() > 0.0f) continue;
        currentPairs_.push_back(p);
    }
    // The same two colliders can appear in more than one manifold, and duplicates would send
    // repeated enter messages. Sorting puts them side by side for unique and prepares the merge
    // below.
    std::sort(currentPairs_.begin(), currentPairs_.end());
    currentPairs_.erase(std::unique(currentPairs_.begin(), currentPairs_.end()),
                        currentPairs_.end());

    events_.clear();
    auto makeCollision = [](const Pair& p, bool selfIsA, Collision& out) {
        const ColliderState* self = selfIsA ? p.a : p.b;
        const ColliderState* other = selfIsA ? p.b : p.a;
        Rigidbody* otherBody = other->body != nullptr ? other->body->owner : nullptr;
        out.collider = other->owner;
        out.rigidbody = otherBody;
        out.transform = otherBody != nullptr ? otherBody->transform() : other->owner->transform();
        out.gameObject = other->owner->gameObject();
        // Bullet's normal on body 1 points towards body 0.
        const bool selfIsBody0 = selfIsA == p.aIsBody0;
        const int n = std::min(p.manifold->getNumContacts(), Collision::kMaxContacts);
        out.contactCount = n;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = p.manifold->getContactPoint(j);
            ContactPoint& c = out.contacts[j];
            c.point = FromBt(selfIsBody0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            // The sign depends on which side receives the event. If self is b and aIsBody0 is
            // false, self is body 0 and the normal already points towards it; the other receiver
            // gets it negated.
            c.normal = FromBt(selfIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            c.separation = pt.getDistance();
            c.thisCollider = self->owner;
            c.otherCollider = other->owner;
        }
        auto velocityAt = [](const ColliderState* cs, Vector3 point) {
            if (cs->body == nullptr || !cs->body->body) return Vector3::zero;
            const btRigidBody* b = cs->body->body.get();
            // Bullet expects the point relative to the centre of mass, so that spin adds to the
            // linear velocity. A collider without a body counts as standing still.
            return FromBt(b->getVelocityInLocalPoint(ToBt(point) - b->getCenterOfMassPosition()));
        };
        const Vector3 at = n > 0 ? out.contacts[0].point : Vector3::zero;
        // A receiver falling at (0,-5,0) onto static ground sees 0 - (0,-5,0) = (0,5,0).
        out.relativeVelocity = velocityAt(other, at) - velocityAt(self, at);
    };
    // Walks both sorted lists in step. With A and C now and A and B before, A is in both and stays
    // silent, B has ended and C is new.
    size_t i = 0, j = 0;
    while (i < currentPairs_.size() || j < pairs_.size()) {
        const bool takeNew =
            j >= pairs_.size() || (i < currentPairs_.size() && currentPairs_[i] < pairs_[j]);
        const bool takeOld =
            i >= currentPairs_.size() || (j < pairs_.size() && pairs_[j] < currentPairs_[i]);
        if (takeNew) {
            const Pair& p = currentPairs_[i++];
            if (p.trigger) {
                events_.push_back({PendingEvent::kTriggerEnter, p.a->owner, p.b->owner, {}});
                events_.push_back({PendingEvent::kTriggerEnter, p.b->owner, p.a->owner, {}});
            } else {
                PendingEvent ea{PendingEvent::kCollisionEnter, p.a->owner, p.b->owner, {}};
                makeCollision(p, true, ea.collision);
                events_.push_back(ea);
                PendingEvent eb{PendingEvent::kCollisionEnter, p.b->owner, p.a->owner, {}};
                makeCollision(p, false, eb.collision);
                events_.push_back(eb);
            }
        } else if (takeOld) {
            // Only ended trigger pairs send a message; ended solid pairs are dropped silently. The
            // owners are read from the old list, so pairs of removed colliders must have been
            // purged by now.
            const Pair& p = pairs_[j++];
            if (p.trigger) {
                events_.push_back({PendingEvent::kTriggerExit, p.a->owner, p.b->owner, {}});
                events_.push_back({PendingEvent::kTriggerExit, p.b->owner, p.a->owner, {}});
            }
        } else {
            ++i;
            ++j;
        }
    }
    // This step's list becomes the previous one for the next step, and the two buffers trade
    // places without a new allocation.
    pairs_.swap(currentPairs_);
}

void WorldImpl::DeliverEvents() {
    // Handlers may change physics (and even add events' targets); the list was made before.
    for (size_t i = 0; i < events_.size(); ++i) {
        // The copy stays valid even if the list changes while a handler runs.
        const PendingEvent e = events_[i];
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        // An earlier handler may have destroyed one of the two, in which case the event is
        // dropped.
        if (self == nullptr || other == nullptr) continue;
        GameObject* go = self->gameObject();
        const int kind = e.kind == PendingEvent::kTriggerEnter  ? 0
                         : e.kind == PendingEvent::kTriggerExit ? 1
                                                                : 2;
        SendEvent(go, kind, other, e.collision);
        // The body's object hears about its colliders' contacts too.
        if (Rigidbody* rb = self->attachedRigidbody(); rb != nullptr && rb->gameObject() != go)
            SendEvent(rb->gameObject(), kind, other, e.collision);
    }
    events_.clear();
}

}  // namespace engine::physics_internal

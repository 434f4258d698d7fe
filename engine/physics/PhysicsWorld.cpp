// Structure and step: colliders, bodies and joints registered with Bullet, the per-step sync of
// transforms into Bullet and of dynamic bodies back out.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

namespace physics_internal {

namespace {

// Broadphase groups. Pairs form only where each side's group is in the other's mask, so
// static geometry never pairs with static geometry and kinematic parts never pair with each
// other or with the level: Bullet does no narrowphase work for them.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;        // trigger without a body
constexpr int kGroupBodyTrigger = btBroadphaseProxy::CharacterFilter;  // trigger on a body

int MaskFor(int group) {
    switch (group) {
        case kGroupKinematic:
            return kGroupDynamic | kGroupTrigger | kGroupBodyTrigger;
        case kGroupStatic:
            return kGroupDynamic | kGroupBodyTrigger;
        case kGroupTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
        default:
            return btBroadphaseProxy::AllFilter;
    }
}

// Bullet's broadphase frees and makes tree nodes again whenever a body falls asleep and wakes
// (its proxy moves between the still and the moving tree), and keeps only one spare node. Small
// blocks are kept here for reuse instead, so a warm world's steps do not go to the heap. The
// lists live for the whole process (Bullet keeps static bodies of its own) and are guarded by a
// spin lock, which is as trivially destructible as they are.
struct SmallBlocks {
    static constexpr size_t kHeader = 16;  // keeps the 16-byte alignment of operator new
    static constexpr size_t kStep = 16;
    static constexpr size_t kClasses = 32;  // blocks up to 512 bytes
    struct Free {
        Free* next;
    };
    Free* lists[kClasses] = {};
    uint32_t counts[kClasses] = {};  // blocks on each list
    std::atomic_flag busy = ATOMIC_FLAG_INIT;

    void Lock() {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    void Unlock() { busy.clear(std::memory_order_release); }
};
SmallBlocks g_blocks;

#if defined(__SANITIZE_ADDRESS__)
// Under the address checker every block goes to the heap, so that it still sees Bullet's own
// use of freed memory.
constexpr bool kPoolBlocks = false;
#else
constexpr bool kPoolBlocks = true;
#endif

void* BulletAlloc(size_t size) {
    const size_t cls =
        kPoolBlocks ? (size + SmallBlocks::kStep - 1) / SmallBlocks::kStep : SmallBlocks::kClasses;
    char* raw = nullptr;
    if (cls < SmallBlocks::kClasses) {
        g_blocks.Lock();
        if (SmallBlocks::Free* f = g_blocks.lists[cls]) {
            g_blocks.lists[cls] = f->next;
            --g_blocks.counts[cls];
            raw = reinterpret_cast<char*>(f);
        }
        g_blocks.Unlock();
        if (raw == nullptr)
            raw =
                static_cast<char*>(::operator new(SmallBlocks::kHeader + cls * SmallBlocks::kStep));
    } else {
        raw = static_cast<char*>(::operator new(SmallBlocks::kHeader + size));
    }
    *reinterpret_cast<size_t*>(raw) = cls;
    return raw + SmallBlocks::kHeader;
}

void BulletFree(void* p) {
    if (p == nullptr) return;
    char* raw = static_cast<char*>(p) - SmallBlocks::kHeader;
    const size_t cls = *reinterpret_cast<size_t*>(raw);
    if (cls >= SmallBlocks::kClasses) {
        ::operator delete(raw);
        return;
    }
    auto* f = reinterpret_cast<SmallBlocks::Free*>(raw);
    g_blocks.Lock();
    f->next = g_blocks.lists[cls];
    g_blocks.lists[cls] = f;
    ++g_blocks.counts[cls];
    g_blocks.Unlock();
}

// Makes sure every small size has at least `count` blocks in the pool. A fight's first new
// bodies (a dropped gun, the parts of an agent joining Bullet's world as it dies) then find
// their shapes, proxies and tree nodes there instead of on the heap.
void StockBlocks(uint32_t count) {
    if (!kPoolBlocks) return;
    for (size_t cls = 1; cls < SmallBlocks::kClasses; ++cls) {
        g_blocks.Lock();
        while (g_blocks.counts[cls] < count) {
            auto* f = static_cast<SmallBlocks::Free*>(
                ::operator new(SmallBlocks::kHeader + cls * SmallBlocks::kStep));
            f->next = g_blocks.lists[cls];
            g_blocks.lists[cls] = f;
            ++g_blocks.counts[cls];
        }
        g_blocks.Unlock();
    }
}

bool SameVector(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f &&
           std::fabs(a.z - b.z) <= 1e-6f;
}

btTransform PoseOf(const ColliderGeometry& g) {
    return ToBt(g.center, g.rotation);
}

void MakeShape(ColliderState* cs) {
    const ColliderGeometry& g = cs->geom;
    cs->ownedShape.reset();
    cs->btShape = nullptr;
    switch (cs->shape) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(g.half));
            const float minHalf = std::min(g.half.x, std::min(g.half.y, g.half.z));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::clamp(minHalf * 0.5f, 1e-4f, 0.04f));
            cs->ownedShape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            cs->ownedShape = std::make_unique<btSphereShape>(g.half.x);
            break;
        case ColliderShape::Capsule: {
            const float r = std::max(g.half.x, 1e-4f);
            const float h = 2.0f * g.half.y;
            if (g.capsuleAxis == 0) {
                cs->ownedShape = std::make_unique<btCapsuleShapeX>(r, h);
            } else if (g.capsuleAxis == 2) {
                cs->ownedShape = std::make_unique<btCapsuleShapeZ>(r, h);
            } else {
                cs->ownedShape = std::make_unique<btCapsuleShape>(r, h);
            }
            break;
        }
        case ColliderShape::Mesh:
            if (SameVector(g.scale, Vector3::one)) {
                cs->btShape = cs->mesh->bvh.get();
            } else {
                cs->ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(cs->mesh->bvh.get(),
                                                                                ToBt(g.scale));
            }
            break;
    }
    if (cs->ownedShape) cs->btShape = cs->ownedShape.get();
    cs->shapeHalf = g.half;
    cs->shapeScale = g.scale;
}

bool ShapeDimsChanged(const ColliderState* cs) {
    return !SameVector(cs->geom.half, cs->shapeHalf) ||
           (cs->shape == ColliderShape::Mesh && !SameVector(cs->geom.scale, cs->shapeScale));
}

// Bullet grows its pair table in the step a new pair appears (a body falling, a gun dropped).
// Grown here instead, by adding pairs of stand-in proxies and taking them away again: the
// table keeps its size, and the order pairs are processed in is that of their arrival either
// way.
void PresizePairCache(btOverlappingPairCache* cache, btDispatcher* dispatcher, int pairs) {
    int count = 2;
    while (count * (count - 1) / 2 < pairs)
        ++count;
    std::vector<btBroadphaseProxy> proxies;
    proxies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        proxies.emplace_back(btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr,
                             btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        proxies.back().m_uniqueId = i + 1;
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            cache->addOverlappingPair(&proxies[i], &proxies[j]);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            cache->removeOverlappingPair(&proxies[i], &proxies[j], dispatcher);
}

}  // namespace

void InstallAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        // Bullet waits two seconds at rest before a body sleeps; the engine we stand in for
        // about 0.4 s. Resting corpses stop costing steps that much sooner.
        gDeactivationTime = 0.4f;
        return true;
    }();
    (void)installed;
}

WorldImpl::WorldImpl() {
    InstallAllocator();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    // Static geometry is re-bounded by hand when it moves; Bullet need not do it every step.
    dynamics_->setForceUpdateAllAabbs(false);
    // The engine we stand in for solves joints and contacts in 6 passes a step; Bullet's 10 cost
    // the ragdolls 40 % more for no difference a player sees.
    dynamics_->getSolverInfo().m_numIterations = Physics::defaultSolverIterations;
    appliedGravity_ = Physics::gravity;
    dynamics_->setGravity(ToBt(appliedGravity_));
    rayStack_.reserve(256);
    boxStack_.reserve(256);
    // Room for a map's objects and their pairs up front, so that a body made in a fight (a
    // dropped gun) allocates no more than it must.
    dynamics_->getCollisionObjectArray().reserve(4096);
    dynamics_->getNonStaticRigidBodies().reserve(512);
    PresizePairCache(broadphase_->getOverlappingPairCache(), dispatcher_.get(), 4096);
}

WorldImpl::~WorldImpl() {
    // Components normally leave before the system; whatever is left is cut loose here.
    for (JointState* js : joints_) {
        if (js->constraint) dynamics_->removeConstraint(js->constraint.get());
        js->constraint.reset();
        js->world = nullptr;
        js->a = js->b = nullptr;
    }
    for (BodyState* bs : bodies_) {
        if (bs->inWorld) dynamics_->removeRigidBody(bs->body.get());
        bs->inWorld = false;
        bs->parked = false;
        bs->colliders.clear();
        bs->body.reset();
        bs->compound.reset();
        bs->world = nullptr;
    }
    parkedBodies_ = 0;
    for (ColliderState* cs : colliders_) {
        if (cs->partLeaf != nullptr) parts_.remove(cs->partLeaf);
        cs->partLeaf = nullptr;
        if (cs->object) dynamics_->removeCollisionObject(cs->object.get());
        cs->object.reset();
        cs->ownedShape.reset();
        cs->btShape = nullptr;
        cs->world = nullptr;
        cs->body = nullptr;
        cs->inCompound = false;
    }
}

// ---------------------------------------------------------------- colliders

BodyState* WorldImpl::FindBodyFor(const Collider* c) const {
    for (const Transform* t = c->transform(); t != nullptr; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            BodyState& bs = rb->state_();
            if (bs.world == this) return &bs;
        }
    }
    return nullptr;
}

void WorldImpl::AddCollider(ColliderState* cs) {
    cs->world = this;
    cs->transform = cs->owner->transform();
    cs->index = colliders_.size();
    colliders_.push_back(cs);
    EnsureGeometry(*cs);
    cs->syncedVersion = cs->geomVersion;
    cs->syncedSerial = cs->paramSerial;
    Home(cs);
}

void WorldImpl::RemoveCollider(ColliderState* cs) {
    Unhome(cs);
    PurgePairs(cs);
    const size_t i = cs->index;
    colliders_[i] = colliders_.back();
    colliders_[i]->index = i;
    colliders_.pop_back();
    cs->world = nullptr;
}

void WorldImpl::ColliderChanged(ColliderState* cs) {
    Unhome(cs);
    EnsureGeometry(*cs);
    cs->syncedVersion = cs->geomVersion;
    cs->syncedSerial = cs->paramSerial;
    Home(cs);
}

void WorldImpl::Home(ColliderState* cs) {
    BodyState* body = FindBodyFor(cs->owner);
    cs->body = body;
    if (!cs->geom.valid) return;
    // Solid primitives become part of their body; triggers and meshes keep an object of their
    // own (Bullet has no per-child trigger flag, and triangle meshes cannot be simulated).
    if (body != nullptr && !cs->owner->isTrigger() && cs->shape != ColliderShape::Mesh) {
        cs->inCompound = true;
        body->colliders.push_back(cs);
        MarkDirty(body);
        SyncPartLeaf(cs);
        return;
    }
    CreateObject(cs);
}

void WorldImpl::Unhome(ColliderState* cs) {
    if (cs->inCompound && cs->body != nullptr) {
        auto& list = cs->body->colliders;
        list.erase(std::remove(list.begin(), list.end(), cs), list.end());
        MarkDirty(cs->body);
    }
    cs->inCompound = false;
    cs->childIndex = -1;
    SyncPartLeaf(cs);
    DestroyObject(cs);
    cs->body = nullptr;
}

void WorldImpl::CreateObject(ColliderState* cs) {
    MakeShape(cs);
    const bool trigger = cs->owner->isTrigger();
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(cs->btShape);
    obj->setWorldTransform(PoseOf(cs->geom));
    obj->setUserPointer(static_cast<Tag*>(cs));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Asleep, so Bullet does not re-bound it every step; moving bodies still meet it.
    obj->setActivationState(ISLAND_SLEEPING);
    const int group =
        trigger ? (cs->body != nullptr ? kGroupBodyTrigger : kGroupTrigger) : kGroupStatic;
    dynamics_->addCollisionObject(obj.get(), group, MaskFor(group));
    cs->object = std::move(obj);
    cs->objectIsTrigger = trigger;
    if (trigger) ++triggerObjects_;
}

void WorldImpl::DestroyObject(ColliderState* cs) {
    if (cs->object) {
        wokenTriggers_.erase(
            std::remove(wokenTriggers_.begin(), wokenTriggers_.end(), cs->object.get()),
            wokenTriggers_.end());
        dynamics_->removeCollisionObject(cs->object.get());
        cs->object.reset();
        if (cs->objectIsTrigger) --triggerObjects_;
        cs->objectIsTrigger = false;
    }
    cs->ownedShape.reset();
    cs->btShape = nullptr;
}

// ---------------------------------------------------------------- bodies

void WorldImpl::AddBody(BodyState* bs) {
    bs->world = this;
    bs->transform = bs->owner->transform();
    bs->index = bodies_.size();
    bodies_.push_back(bs);
    bs->placeholder = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, bs->placeholder.get());
    bs->body = std::make_unique<btRigidBody>(info);
    bs->body->setUserPointer(static_cast<Tag*>(bs));
    bs->body->setLinearVelocity(ToBt(bs->initialVelocity));
    bs->body->setAngularVelocity(ToBt(bs->initialAngularVelocity));
    bs->placed = false;
    bs->dirty = false;
    bs->inWorld = false;
    MarkDirty(bs);
    // Colliders below that stood alone (or went with a body further up) now move with this one.
    std::vector<Collider*>& below = collidersBelow_;
    below.clear();
    bs->owner->gameObject()->GetComponentsInChildren(below, true);
    for (Collider* c : below) {
        ColliderState& cs = c->state_();
        if (cs.world == this && cs.body != bs && FindBodyFor(c) == bs) {
            Unhome(&cs);
            Home(&cs);
        }
    }
}

void WorldImpl::RemoveBody(BodyState* bs) {
    DropConstraints(bs);
    RemoveFromWorld(bs);
    std::vector<ColliderState*> orphans;
    for (ColliderState* cs : colliders_)
        if (cs->body == bs) orphans.push_back(cs);
    for (ColliderState* cs : orphans)
        Unhome(cs);
    dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), bs),
                       dirtyBodies_.end());
    const size_t i = bs->index;
    bodies_[i] = bodies_.back();
    bodies_[i]->index = i;
    bodies_.pop_back();
    if (bs->body) {
        bs->initialVelocity = FromBt(bs->body->getLinearVelocity());
        bs->initialAngularVelocity = FromBt(bs->body->getAngularVelocity());
    }
    bs->world = nullptr;
    bs->colliders.clear();
    bs->body.reset();
    bs->compound.reset();
    bs->placeholder.reset();
    bs->dirty = false;
    bs->hasPendingPosition = bs->hasPendingRotation = false;
    for (ColliderState* cs : orphans)
        Home(cs);
    structureDirty_ = true;
}

void WorldImpl::MarkDirty(BodyState* bs) {
    if (bs->world != this) return;
    // Out of the Bullet world at once: its compound may point at shapes just freed.
    RemoveFromWorld(bs);
    if (!bs->dirty) {
        bs->dirty = true;
        dirtyBodies_.push_back(bs);
    }
    structureDirty_ = true;
}

void WorldImpl::AddToWorld(BodyState* bs) {
    if (bs->inWorld || bs->parked || bs->dirty || !bs->body) return;
    if (CanPark(bs)) {
        // As Bullet would: a body without mass joins the world asleep (its move since wakes it
        // at the next step).
        bs->parked = true;
        bs->parkedAwake = false;
        bs->parkedVelocity = BodyState::ParkedVelocity::kInBody;
        // It joins Bullet's world in the step its agent dies in, and its proxy and tree nodes
        // (and the dropped gun's body with them) are taken from the pool then, where a body in
        // the world all along had just given back its own: the pool keeps blocks for them.
        ++parkedBodies_;
        StockBlocks(8 + static_cast<uint32_t>(parkedBodies_));
        return;
    }
    AddToBullet(bs);
}

void WorldImpl::AddToBullet(BodyState* bs) {
    const int group = bs->owner->isKinematic() ? kGroupKinematic : kGroupDynamic;
    dynamics_->addRigidBody(bs->body.get(), group, MaskFor(group));
    bs->inWorld = true;
}

void WorldImpl::RemoveFromWorld(BodyState* bs) {
    if (bs->parked) {
        // Leaving as it would have left Bullet's world: with the velocity of its last move.
        SettleParkedVelocity(bs);
        bs->parked = false;
        --parkedBodies_;
        return;
    }
    if (!bs->inWorld) return;
    dynamics_->removeRigidBody(bs->body.get());
    bs->inWorld = false;
}

bool WorldImpl::CanPark(const BodyState* bs) const {
    // A trigger pairs with kinematic bodies and reports them, so with any trigger about they
    // stay where Bullet sees them; so does one about to be moved through (MovePosition).
    return bs->owner->isKinematic() && !bs->colliders.empty() && triggerObjects_ == 0 &&
           !bs->hasPendingPosition && !bs->hasPendingRotation;
}

void WorldImpl::SettleParkedVelocity(BodyState* bs) const {
    btRigidBody* b = bs->body.get();
    switch (bs->parkedVelocity) {
        case BodyState::ParkedVelocity::kInBody:
            return;
        case BodyState::ParkedVelocity::kFromMove: {
            btVector3 lin, ang;
            btTransformUtil::calculateVelocity(bs->moveFrom, bs->moveTo, bs->moveDt, lin, ang);
            b->setLinearVelocity(lin);
            b->setAngularVelocity(ang);
            b->setInterpolationLinearVelocity(lin);
            b->setInterpolationAngularVelocity(ang);
            break;
        }
        case BodyState::ParkedVelocity::kZero:
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
            break;
    }
    bs->parkedVelocity = BodyState::ParkedVelocity::kInBody;
}

void WorldImpl::SyncPartLeaf(ColliderState* cs) {
    const bool part = cs->world == this && cs->inCompound && cs->body != nullptr &&
                      cs->body->owner->isKinematic() && cs->geom.valid;
    if (!part) {
        if (cs->partLeaf != nullptr) parts_.remove(cs->partLeaf);
        cs->partLeaf = nullptr;
        return;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(cs->geom.aabbMin), ToBt(cs->geom.aabbMax));
    if (cs->partLeaf != nullptr && cs->partLeaf->volume.Contain(box)) return;
    // Room for some frames of walking, so that a walking part is re-inserted only now and then.
    constexpr btScalar kRoom = 0.2f;
    btDbvtVolume roomy = box;
    roomy.Expand(btVector3(kRoom, kRoom, kRoom));
    if (cs->partLeaf == nullptr) {
        cs->partLeaf = parts_.insert(roomy, cs);
    } else {
        parts_.update(cs->partLeaf, roomy);
    }
}

void WorldImpl::UpdateDamping(BodyState* bs) {
    // The engine's drag takes away drag × dt of the velocity per step; Bullet's damping d keeps
    // (1 - d)^dt, so match the two at the current step length.
    const float dt = std::max(dampingStep_, 1e-4f);
    auto toBullet = [dt](float drag) {
        const float keep = 1.0f - std::clamp(drag * dt, 0.0f, 1.0f);
        return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    bs->body->setDamping(toBullet(bs->owner->drag()), toBullet(bs->owner->angularDrag()));
}

void WorldImpl::ApplyMode(BodyState* bs) {
    Rigidbody* rb = bs->owner;
    btRigidBody* b = bs->body.get();
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (bs->colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    float inertiaPerMass = 0.0f;  // the squared radius of gyration, averaged over the axes
    if (rb->isKinematic()) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        // Awake until a step finds it still; then it sleeps until its transform moves it. A part
        // held while nobody saw it fall takes part again.
        if (b->getActivationState() == DISABLE_SIMULATION) b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
        bs->moved = true;
    } else {
        b->setCollisionFlags(flags);
        const float mass = std::max(rb->mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        b->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        inertiaPerMass = (inertia.x() + inertia.y() + inertia.z()) / (3.0f * mass);
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0.0f);
    }
    b->updateInertiaTensor();
    int bodyFlags = b->getFlags();
    if (rb->useGravity()) {
        b->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(appliedGravity_));
    } else {
        b->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    UpdateDamping(bs);
    // Bullet compares speeds, the engine we stand in for energy per mass e: a speed of sqrt(2e),
    // and a turn of sqrt(2e / k²) for the body's radius of gyration k. Reading e as a turn rate
    // too kept a fallen limb (k about 0.15 m) awake until it turned slower than 0.5 rad/s, which
    // angular drag takes long to reach: falling bodies took half as many steps again to rest.
    const float e = rb->sleepThreshold();
    const float speed = std::sqrt(2.0f * e);
    const float turn = inertiaPerMass > 0.0f ? std::sqrt(2.0f * e / inertiaPerMass) : speed;
    b->setSleepingThresholds(speed, std::max(speed, turn));
}

void WorldImpl::BodyModeChanged(BodyState* bs) {
    for (ColliderState* cs : bs->colliders)
        SyncPartLeaf(cs);
    if (bs->dirty) return;  // the rebuild applies it
    RemoveFromWorld(bs);
    ApplyMode(bs);
    AddToWorld(bs);
}

void WorldImpl::PlaceBodyFromTransform(BodyState* bs, bool teleport) {
    const Transform* t = bs->transform;
    const Quaternion rot = t->rotation();
    const btTransform pose = ToBt(t->position() + rot * bs->centerOfMass, rot);
    btRigidBody* b = bs->body.get();
    bs->syncedVersion = t->worldVersion();
    const bool kinematic = bs->owner->isKinematic();
    // A kinematic part whose transform was touched without moving stays as it is (and asleep).
    if (kinematic && bs->placed && !teleport && b->getWorldTransform() == pose) return;
    b->setWorldTransform(pose);
    // Kinematic bodies keep their previous pose so Bullet derives their velocity from the move.
    if (teleport || !bs->placed) b->setInterpolationWorldTransform(pose);
    bs->placed = true;
    b->activate(true);
    if (kinematic) bs->moved = true;
    if (!bs->inWorld) return;
    if (kinematic) {
        RefitKinematic(b);
    } else {
        dynamics_->updateSingleAabb(b);
    }
}

void WorldImpl::RefitKinematic(btRigidBody* b) {
    // An animated part moves a little every frame. Each time its box leaves its broadphase
    // leaf, Bullet searches both trees for new pairs, mostly static ones its mask then refuses;
    // a leaf with room for some frames of walking makes that search rare. Pairs, and so
    // contacts, are found as before (a leaf only ever holds more than the part), and queries
    // test the shapes themselves.
    constexpr btScalar kRoom = 0.25f;
    btVector3 mn, mx;
    b->getCollisionShape()->getAabb(b->getWorldTransform(), mn, mx);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    mn -= threshold;
    mx += threshold;
    auto* proxy = static_cast<btDbvtProxy*>(b->getBroadphaseHandle());
    if (proxy == nullptr) return;
    if (proxy->leaf != nullptr && !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(mn, mx))) {
        const btVector3 room(kRoom, kRoom, kRoom);
        mn -= room;
        mx += room;
    }
    broadphase_->setAabb(proxy, mn, mx, dispatcher_.get());
}

void WorldImpl::RebuildBody(BodyState* bs) {
    RemoveFromWorld(bs);
    const Transform* t = bs->transform;
    const Vector3 framePos = t->position();
    const Quaternion frameRot = t->rotation();
    const Quaternion inv = Quaternion::Inverse(frameRot);

    Vector3 com;
    float total = 0.0f;
    for (ColliderState* cs : bs->colliders) {
        const ColliderGeometry& g = EnsureGeometry(*cs);
        cs->relativePosition = inv * (g.center - framePos);
        cs->relativeRotation = inv * g.rotation;
        const float w = std::max(g.volume, 1e-6f);
        com += cs->relativePosition * w;
        total += w;
    }
    bs->centerOfMass = total > 0.0f ? com / total : Vector3::zero;

    bs->compound = std::make_unique<btCompoundShape>(bs->colliders.size() > 8);
    for (size_t i = 0; i < bs->colliders.size(); ++i) {
        ColliderState* cs = bs->colliders[i];
        MakeShape(cs);
        const btTransform local =
            ToBt(cs->relativePosition - bs->centerOfMass, cs->relativeRotation);
        bs->compound->addChildShape(local, cs->btShape);
        cs->childIndex = static_cast<int>(i);
        SyncPartLeaf(cs);
    }
    btCollisionShape* shape = bs->colliders.empty()
                                  ? static_cast<btCollisionShape*>(bs->placeholder.get())
                                  : static_cast<btCollisionShape*>(bs->compound.get());
    bs->body->setCollisionShape(shape);
    bs->dirty = false;
    ApplyMode(bs);
    bs->placed = false;
    PlaceBodyFromTransform(bs, true);
    AddToWorld(bs);
    if (bs->inWorld) dynamics_->updateSingleAabb(bs->body.get());
}

btRigidBody* WorldImpl::ReadyBody(BodyState* bs) {
    if (bs->world != this || !bs->body) return nullptr;
    if (bs->dirty) {
        DropConstraints(bs);
        RebuildBody(bs);
        dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), bs),
                           dirtyBodies_.end());
        structureDirty_ = true;  // its joints are made at the next sync
    }
    return bs->body.get();
}

// ---------------------------------------------------------------- joints

void WorldImpl::AddJoint(JointState* js) {
    js->world = this;
    js->index = joints_.size();
    joints_.push_back(js);
    structureDirty_ = true;
}

void WorldImpl::RemoveJoint(JointState* js) {
    if (js->constraint) dynamics_->removeConstraint(js->constraint.get());
    js->constraint.reset();
    js->a = js->b = nullptr;
    const size_t i = js->index;
    joints_[i] = joints_.back();
    joints_[i]->index = i;
    joints_.pop_back();
    js->world = nullptr;
}

void WorldImpl::DropConstraints(BodyState* bs) {
    for (JointState* js : joints_) {
        if (!js->constraint || (js->a != bs && js->b != bs)) continue;
        dynamics_->removeConstraint(js->constraint.get());
        js->constraint.reset();
        js->a = js->b = nullptr;
        structureDirty_ = true;
    }
}

void WorldImpl::BuildJoint(JointState* js) {
    CharacterJoint* joint = js->owner;
    Rigidbody* own = joint->GetComponent<Rigidbody>();
    if (own == nullptr) return;
    BodyState* a = &own->state_();
    if (a->world != this || a->dirty || !(a->inWorld || a->parked)) return;
    BodyState* b = nullptr;
    if (Rigidbody* other = joint->connectedBody()) {
        b = &other->state_();
        if (b == a || b->world != this || b->dirty || !(b->inWorld || b->parked)) return;
    }
    const Transform* t = joint->transform();
    const Vector3 pivot = t->TransformPoint(joint->anchor);
    Vector3 twist = t->TransformDirection(joint->axis).normalized();
    if (twist.sqrMagnitude() < 0.5f) twist = t->right();
    Vector3 swing = t->TransformDirection(joint->swingAxis);
    swing = (swing - twist * Vector3::Dot(swing, twist)).normalized();
    if (swing.sqrMagnitude() < 0.5f) {
        swing = Vector3::Cross(twist, std::fabs(twist.y) < 0.9f ? Vector3::up : Vector3::right)
                    .normalized();
    }
    const Vector3 third = Vector3::Cross(twist, swing);
    const btMatrix3x3 basis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z,
                            third.z);
    const btTransform jointWorld(basis, ToBt(pivot));
    const btTransform frameA = a->body->getWorldTransform().inverse() * jointWorld;
    std::unique_ptr<btConeTwistConstraint> c;
    if (b != nullptr) {
        const btTransform frameB = b->body->getWorldTransform().inverse() * jointWorld;
        c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
    } else {
        // Bullet's one-body form pins the joint at the world origin; pin it where it is.
        c = std::make_unique<btConeTwistConstraint>(*a->body, btTypedConstraint::getFixedBody(),
                                                    frameA, jointWorld);
    }
    auto rad = [](float degrees) { return std::max(std::fabs(degrees) * Mathf::Deg2Rad, 0.05f); };
    const float twistSpan = std::max(rad(joint->lowTwistLimit), rad(joint->highTwistLimit));
    // Bullet's first swing span is about the frame's z axis, the second about its y axis.
    c->setLimit(rad(joint->swing2Limit), rad(joint->swing1Limit), twistSpan);
    dynamics_->addConstraint(c.get(), !joint->enableCollision);
    js->constraint = std::move(c);
    js->a = a;
    js->b = b;
    a->jointed = true;
    if (b != nullptr) b->jointed = true;
}

// ---------------------------------------------------------------- sync and step

void WorldImpl::Sync() {
    auto processStructure = [this] {
        structureDirty_ = false;
        for (size_t i = 0; i < dirtyBodies_.size(); ++i)
            DropConstraints(dirtyBodies_[i]);
        for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
            BodyState* bs = dirtyBodies_[i];
            if (bs->world == this && bs->dirty) RebuildBody(bs);
        }
        dirtyBodies_.clear();
        for (JointState* js : joints_)
            if (!js->constraint) BuildJoint(js);
        structureDirty_ = false;
    };
    if (structureDirty_) processStructure();

    const uint64_t global = Transform::globalVersion();
    if (global != syncedGlobalVersion_) {
        // Most colliders never move, so the walk is their transforms' cache misses: each is
        // asked for some colliders ahead (its state further ahead still), which changes
        // nothing the walk does.
        constexpr size_t kAhead = 4;
        for (size_t i = 0; i < colliders_.size(); ++i) {
            if (i + 2 * kAhead < colliders_.size()) __builtin_prefetch(colliders_[i + 2 * kAhead]);
            if (i + kAhead < colliders_.size())
                colliders_[i + kAhead]->transform->PrefetchVersion_();
            ColliderState* cs = colliders_[i];
            const uint64_t v = cs->transform->worldVersion();
            if (v == cs->syncedVersion && cs->syncedSerial == cs->paramSerial) continue;
            cs->syncedVersion = v;
            cs->syncedSerial = cs->paramSerial;
            const bool wasValid = cs->geom.valid;
            const ColliderGeometry& g = EnsureGeometry(*cs);
            if (g.valid != wasValid) {
                ColliderChanged(cs);
            } else if (cs->inCompound) {
                // Moving with its body needs nothing; moving against it (a collider on a child
                // object) or changing size rebuilds the body.
                const Transform* bt = cs->body->transform;
                bool rebuild = ShapeDimsChanged(cs);
                if (!rebuild && bt != cs->transform) {
                    const Quaternion inv = Quaternion::Inverse(bt->rotation());
                    const Vector3 rel = inv * (g.center - bt->position());
                    const Quaternion relRot = inv * g.rotation;
                    rebuild =
                        (rel - cs->relativePosition).sqrMagnitude() > 1e-6f ||
                        std::fabs(Quaternion::Dot(relRot, cs->relativeRotation)) < 1.0f - 1e-5f;
                }
                if (rebuild) {
                    MarkDirty(cs->body);
                } else if (cs->partLeaf != nullptr) {
                    SyncPartLeaf(cs);
                }
            } else if (cs->object) {
                if (ShapeDimsChanged(cs)) {
                    ColliderChanged(cs);
                } else {
                    btCollisionObject* obj = cs->object.get();
                    obj->setWorldTransform(PoseOf(g));
                    dynamics_->updateSingleAabb(obj);
                    // Bullet tests a pair only when one side is awake, and kinematic parts
                    // sleep while still: a moved trigger is awake for the next step.
                    if (cs->owner->isTrigger() && obj->getActivationState() == ISLAND_SLEEPING) {
                        obj->setActivationState(ACTIVE_TAG);
                        wokenTriggers_.push_back(obj);
                    }
                }
            }
        }
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (i + 2 * kAhead < bodies_.size()) __builtin_prefetch(bodies_[i + 2 * kAhead]);
            if (i + kAhead < bodies_.size()) bodies_[i + kAhead]->transform->PrefetchVersion_();
            BodyState* bs = bodies_[i];
            if (bs->dirty) continue;
            if (bs->transform->worldVersion() != bs->syncedVersion)
                PlaceBodyFromTransform(bs, !bs->owner->isKinematic());
        }
        syncedGlobalVersion_ = global;
    }
    if (structureDirty_) processStructure();
}

void WorldImpl::Step(float dt) {
    if (dt <= 0.0f) return;
    Sync();
    if (!SameVector(appliedGravity_, Physics::gravity)) {
        appliedGravity_ = Physics::gravity;
        dynamics_->setGravity(ToBt(appliedGravity_));
    }
    if (std::fabs(dampingStep_ - dt) > 1e-7f) {
        dampingStep_ = dt;
        for (BodyState* bs : bodies_)
            if (bs->body) UpdateDamping(bs);
    }
    ParkOrWake();
    for (BodyState* bs : bodies_) {
        if (!bs->inWorld || (!bs->hasPendingPosition && !bs->hasPendingRotation)) continue;
        const Transform* t = bs->transform;
        const Quaternion rot = bs->hasPendingRotation ? bs->pendingRotation : t->rotation();
        const Vector3 pos = bs->hasPendingPosition ? bs->pendingPosition : t->position();
        const btTransform pose = ToBt(pos + rot * bs->centerOfMass, rot);
        bs->body->setWorldTransform(pose);
        if (!bs->owner->isKinematic()) bs->body->setInterpolationWorldTransform(pose);
        bs->body->activate(true);
        bs->moved = true;
        dynamics_->updateSingleAabb(bs->body.get());
    }
    StepParked(dt);
    SleepStillKinematics();
    if (!Physics::ragdollsSeen) HoldUnseenRagdolls();
    if (AnythingAwake()) {
        dynamics_->stepSimulation(dt, 0);
    } else {
        // With every body and trigger asleep Bullet would test no pair and move nothing; only
        // its broadphase upkeep (pairs that stopped overlapping) is still due.
        dynamics_->computeOverlappingPairs();
    }
    for (btCollisionObject* obj : wokenTriggers_)
        obj->setActivationState(ISLAND_SLEEPING);
    wokenTriggers_.clear();
    WriteBack();
    CollectContacts();
    DeliverEvents();
}

void WorldImpl::ParkOrWake() {
    // A kinematic body matters to Bullet only where it could touch a simulated one: a body
    // asleep may be woken by it, one held out of the simulation cannot. Bullet finds a contact
    // only within its thresholds of a few centimetres, and this looks at the poses the step
    // starts from, so this much room finds every part Bullet could.
    constexpr float kNear = 0.25f;
    const Vector3 near(kNear, kNear, kNear);
    for (BodyState* bs : bodies_) {
        if (!bs->inWorld || bs->owner->isKinematic()) continue;
        const btRigidBody* b = bs->body.get();
        if (b->getActivationState() == DISABLE_SIMULATION) continue;
        const btBroadphaseProxy* proxy = b->getBroadphaseHandle();
        if (proxy == nullptr) continue;
        WantPartsNear(FromBt(proxy->m_aabbMin) - near, FromBt(proxy->m_aabbMax) + near);
    }
    for (BodyState* bs : bodies_) {
        const bool wanted = bs->wanted;
        bs->wanted = false;
        if (bs->dirty || !bs->owner->isKinematic()) continue;
        if (bs->parked) {
            if (wanted || !CanPark(bs)) {
                SettleParkedVelocity(bs);
                bs->parked = false;
                --parkedBodies_;
                AddToBullet(bs);
                bs->body->setActivationState(bs->parkedAwake ? ACTIVE_TAG : ISLAND_SLEEPING);
            }
        } else if (bs->inWorld && !wanted && CanPark(bs)) {
            btRigidBody* b = bs->body.get();
            bs->parkedAwake = b->getActivationState() != ISLAND_SLEEPING;
            bs->parkedVelocity = BodyState::ParkedVelocity::kInBody;
            dynamics_->removeRigidBody(b);
            bs->inWorld = false;
            bs->parked = true;
            ++parkedBodies_;
        }
    }
}

void WorldImpl::StepParked(float dt) {
    // What Bullet's step does to a kinematic body (with SleepStillKinematics): one that moved
    // derives its velocity from the move, one that stood still is stopped and sleeps.
    for (BodyState* bs : bodies_) {
        if (!bs->parked) continue;
        btRigidBody* b = bs->body.get();
        if (bs->moved) {
            bs->moved = false;
            bs->parkedAwake = true;
            bs->parkedVelocity = BodyState::ParkedVelocity::kFromMove;
            bs->moveFrom = b->getInterpolationWorldTransform();
            bs->moveTo = b->getWorldTransform();
            bs->moveDt = dt;
            b->setInterpolationWorldTransform(b->getWorldTransform());
        } else if (bs->parkedAwake) {
            bs->parkedAwake = false;
            bs->parkedVelocity = BodyState::ParkedVelocity::kZero;
            b->setInterpolationWorldTransform(b->getWorldTransform());
        }
    }
}

void WorldImpl::SleepStillKinematics() {
    // A kinematic part that did not move since the last step has had its velocity taken to
    // zero by that step; asleep, Bullet neither re-derives its velocity nor re-bounds it, and
    // dynamic bodies resting on it may sleep too. Its contacts stay as they were.
    for (BodyState* bs : bodies_) {
        if (!bs->inWorld || !bs->owner->isKinematic()) continue;
        btRigidBody* b = bs->body.get();
        if (bs->moved) {
            // Bullet puts a body without mass to sleep when it joins the world.
            b->activate(true);
            bs->moved = false;
            continue;
        }
        if (b->getActivationState() == ISLAND_SLEEPING) continue;
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void WorldImpl::HoldUnseenRagdolls() {
    // Out of the simulation, a part neither moves nor wakes for what touches it, and Bullet
    // skips the islands made only of such parts; its colliders stay for queries and contacts.
    for (BodyState* bs : bodies_) {
        if (!bs->inWorld || !bs->jointed || bs->owner->isKinematic()) continue;
        btRigidBody* b = bs->body.get();
        if (b->getActivationState() == DISABLE_SIMULATION) continue;
        // Held once slower than 1 m/s and 2 rad/s: a part the shot throws flies first and is
        // held near where it comes down. Holding every part where the body died changed the
        // seeded campaign's play in one mission of 36; this keeps it as it was.
        if (b->getLinearVelocity().length2() > 1.0f || b->getAngularVelocity().length2() > 4.0f)
            continue;
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_SIMULATION);
    }
}

bool WorldImpl::AnythingAwake() const {
    if (!wokenTriggers_.empty()) return true;
    for (const BodyState* bs : bodies_)
        if (bs->inWorld && bs->body->isActive()) return true;
    return false;
}

void WorldImpl::WriteBack() {
    writeOrder_.clear();
    for (BodyState* bs : bodies_) {
        if (!bs->inWorld) continue;
        const bool moved = bs->owner->isKinematic()
                               ? (bs->hasPendingPosition || bs->hasPendingRotation)
                               : bs->body->isActive();
        if (!moved) {
            bs->hasPendingPosition = bs->hasPendingRotation = false;
            continue;
        }
        int depth = 0;
        for (const Transform* t = bs->transform->parent(); t != nullptr; t = t->parent())
            ++depth;
        bs->depth = depth;
        writeOrder_.push_back(bs);
    }
    // Parents first: a child's world pose is stored relative to its parent.
    std::sort(writeOrder_.begin(), writeOrder_.end(),
              [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
    for (BodyState* bs : writeOrder_) {
        const btTransform& w = bs->body->getWorldTransform();
        const Quaternion rot = FromBt(w.getRotation()).normalized();
        const Vector3 pos = FromBt(w.getOrigin()) - rot * bs->centerOfMass;
        bs->transform->SetPositionAndRotation(pos, rot);
        bs->hasPendingPosition = bs->hasPendingRotation = false;
        dynamics_->updateSingleAabb(bs->body.get());
    }
    for (BodyState* bs : writeOrder_)
        bs->syncedVersion = bs->transform->worldVersion();
}

}  // namespace physics_internal

// ---------------------------------------------------------------- the system

namespace {
PhysicsWorld* g_instance = nullptr;
World* g_instanceWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_ptr_(std::make_unique<physics_internal::WorldImpl>()) {
    g_instance = this;
    g_instanceWorld = World::current();
}

PhysicsWorld::~PhysicsWorld() {
    if (g_instance == this) {
        g_instance = nullptr;
        g_instanceWorld = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Get() {
    if (PhysicsWorld* found = Find()) return found;
    World* w = World::current();
    return w != nullptr ? w->GetOrAddSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::current();
    if (w == nullptr) return nullptr;
    if (g_instance != nullptr && g_instanceWorld == w) return g_instance;
    return w->GetSystem<PhysicsWorld>();
}

void PhysicsWorld::OnFixedStep(float dt) {
    impl_ptr_->Step(dt);
}

int PhysicsWorld::colliderCount() const {
    return impl_ptr_->colliderCount();
}
int PhysicsWorld::rigidbodyCount() const {
    return impl_ptr_->bodyCount();
}

}  // namespace engine

#pragma once

// Private to engine/physics: the Bullet side of colliders, bodies and joints.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace engine {
class CharacterJoint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_internal {

inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Routes Bullet's allocations through operator new, so allocation counters see them.
void InstallAllocator();

class WorldImpl;
struct BodyState;

// What a Bullet object's user pointer leads to.
struct Tag {
    enum Kind : uint8_t { kCollider, kBody };
    explicit Tag(Kind k) : kind(k) {}
    Kind kind;
};

// A triangle list and the Bullet tree over it, built once per SetMesh.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Vector3 localMin, localMax;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;  // null for an empty mesh
};

// World-space shape of a collider, derived from its transform and dimensions.
struct ColliderGeometry {
    Vector3 center;       // box, sphere, capsule: the shape's centre; mesh: the object origin
    Quaternion rotation;  // the transform's world rotation
    Vector3 axis[3];      // rotation's x, y, z axes
    Vector3 half;         // box: half extents; sphere: radius in x; capsule: radius, half segment
    Vector3 scale{1, 1, 1};  // mesh: the signed world scale
    int capsuleAxis = 1;
    Vector3 aabbMin, aabbMax;
    float volume = 0;
    bool valid = false;  // false for an empty mesh
};

struct ColliderState : Tag {
    ColliderState(Collider* c, ColliderShape s) : Tag(kCollider), owner(c), shape(s) {}

    Collider* owner;
    // While registered: the owner's transform, read by every sync's pass over all colliders.
    const Transform* transform = nullptr;
    ColliderShape shape;
    MeshData* mesh = nullptr;

    // Geometry cache: fresh when geomVersion matches the transform and geomSerial the
    // dimensions.
    ColliderGeometry geom;
    uint64_t geomVersion = 0;
    uint32_t geomSerial = 0;
    uint32_t paramSerial = 1;  // rises with every change of the collider's dimensions

    // Registration.
    WorldImpl* world = nullptr;
    size_t index = 0;
    uint64_t syncedVersion = 0;  // transform version the Bullet side was last synced with
    uint32_t syncedSerial = 0;
    BodyState* body = nullptr;  // the attached body, whether this is in its compound or not
    bool inCompound = false;
    int childIndex = -1;
    Vector3 relativePosition;  // pose in the body's frame when the compound was built
    Quaternion relativeRotation;

    // Own Bullet object when not part of a compound (static geometry, triggers, meshes).
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> ownedShape;
    btCollisionShape* btShape = nullptr;
    bool objectIsTrigger = false;  // what `object` was made as
    // Leaf in the world's tree of kinematic bodies' parts, while this is one of them.
    btDbvtNode* partLeaf = nullptr;
    Vector3 shapeHalf;  // dimensions the Bullet shape was built with
    Vector3 shapeScale;
};

struct BodyState : Tag {
    explicit BodyState(Rigidbody* rb) : Tag(kBody), owner(rb) {}

    Rigidbody* owner;
    Transform* transform = nullptr;
    WorldImpl* world = nullptr;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // for a body without solid colliders
    std::vector<ColliderState*> colliders;       // compound children, in child order
    Vector3 centerOfMass;                        // in the body's frame (object pose, no scale)
    uint64_t syncedVersion = 0;
    bool dirty = true;
    bool inWorld = false;
    bool placed = false;   // set once the body has had a pose
    bool moved = false;    // kinematic: its pose changed since the last step
    bool jointed = false;  // a joint holds it to another body (a ragdoll's part)
    // Kinematic and kept out of Bullet's world while nothing could touch it: only the queries
    // (through the parts tree) see it. Its Bullet body keeps its pose; what Bullet would have
    // made of its velocity is kept as the move it would have been derived from, and worked
    // out only when the body enters Bullet's world or its velocity is read.
    bool parked = false;
    bool parkedAwake = false;  // whether Bullet would have it active (else asleep)
    enum class ParkedVelocity : uint8_t { kInBody, kFromMove, kZero };
    ParkedVelocity parkedVelocity = ParkedVelocity::kInBody;
    bool wanted = false;   // step scratch: something simulated is near, or a move is pending
    btTransform moveFrom;  // kFromMove: the pose before the last step and at it
    btTransform moveTo;
    float moveDt = 0;
    bool hasPendingPosition = false;
    bool hasPendingRotation = false;
    Vector3 pendingPosition;
    Quaternion pendingRotation;
    // Values asked for before the body existed.
    Vector3 initialVelocity;
    Vector3 initialAngularVelocity;
    int depth = 0;
};

struct JointState {
    explicit JointState(CharacterJoint* j) : owner(j) {}

    CharacterJoint* owner;
    WorldImpl* world = nullptr;
    size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
};

// Geometry and exact shape tests (ShapeQueries.cpp).
void ComputeGeometry(const ColliderState& cs, ColliderGeometry& out);
// Refreshes the cached geometry if the transform or the dimensions changed.
const ColliderGeometry& EnsureGeometry(ColliderState& cs);
struct RayResult {
    float t = 0;
    Vector3 normal;
    int triangle = -1;
};
// Entry of the ray into the collider within maxT; none when the origin is inside a solid shape.
bool RayTest(const ColliderState& cs, Vector3 origin, Vector3 dir, float maxT, bool backfaces,
             RayResult& out);
bool SphereTest(const ColliderState& cs, Vector3 center, float radius);
Vector3 ClosestPoint(const ColliderState& cs, Vector3 p);

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();

    void AddCollider(ColliderState* cs);
    void RemoveCollider(ColliderState* cs);
    // Dimensions or the trigger flag changed: the Bullet side is rebuilt.
    void ColliderChanged(ColliderState* cs);

    void AddBody(BodyState* bs);
    void RemoveBody(BodyState* bs);
    // Kinematic, mass, gravity or drag changed.
    void BodyModeChanged(BodyState* bs);
    // Makes sure the body exists in Bullet with its current compound (for velocity and forces).
    btRigidBody* ReadyBody(BodyState* bs);
    // A parked body's velocity as Bullet would have it, written into its Bullet body.
    void SettleParkedVelocity(BodyState* bs) const;

    void AddJoint(JointState* js);
    void RemoveJoint(JointState* js);

    void Sync();
    void Step(float dt);

    bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, int mask, bool triggers,
                 RaycastHit* hit);
    int RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, int mask, bool triggers,
                   RaycastHit* out, int capacity, std::vector<RaycastHit>* all);
    int OverlapSphere(Vector3 center, float radius, int mask, bool triggers, Collider** out,
                      int capacity, std::vector<Collider*>* all);

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

private:
    struct Pair {
        ColliderState* a;
        ColliderState* b;
        bool trigger;
        const btPersistentManifold* manifold;  // valid during the step that found it
        bool aIsBody0;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct PendingEvent {
        enum Kind : uint8_t { kTriggerEnter, kTriggerExit, kCollisionEnter } kind;
        Ref<Collider> self;
        Ref<Collider> other;
        Collision collision;
    };

    BodyState* FindBodyFor(const Collider* c) const;
    void Home(ColliderState* cs);
    void Unhome(ColliderState* cs);
    void CreateObject(ColliderState* cs);
    void DestroyObject(ColliderState* cs);
    void RebuildBody(BodyState* bs);
    void ApplyMode(BodyState* bs);
    void AddToWorld(BodyState* bs);
    void RemoveFromWorld(BodyState* bs);
    void AddToBullet(BodyState* bs);
    bool CanPark(const BodyState* bs) const;
    void ParkOrWake();
    void StepParked(float dt);
    // Marks the bodies of the parts whose leaves touch the box as wanted in Bullet's world.
    void WantPartsNear(Vector3 mn, Vector3 mx);
    // Puts the collider in the parts tree, moves its leaf or takes it out, as it now needs.
    void SyncPartLeaf(ColliderState* cs);
    void PlaceBodyFromTransform(BodyState* bs, bool teleport);
    void RefitKinematic(btRigidBody* b);
    void MarkDirty(BodyState* bs);
    void DropConstraints(BodyState* bs);
    void BuildJoint(JointState* js);
    void PurgePairs(const ColliderState* cs);
    void WriteBack();
    void SleepStillKinematics();
    void HoldUnseenRagdolls();
    bool AnythingAwake() const;
    void CollectContacts();
    void DeliverEvents();
    ColliderState* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    void UpdateDamping(BodyState* bs);

    template <class Visit>
    void VisitRay(Vector3 origin, Vector3 dir, float maxT, Visit&& visit);
    template <class Visit>
    void VisitBox(Vector3 mn, Vector3 mx, Visit&& visit);
    // The parked parts along a ray or in a box, as VisitRay and VisitBox do for Bullet's trees.
    template <class Visit>
    void VisitParkedRay(Vector3 origin, Vector3 dir, float& bound, Visit&& visit);
    template <class Visit>
    void VisitParts(Vector3 mn, Vector3 mx, Visit&& visit);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<ColliderState*> colliders_;
    std::vector<BodyState*> bodies_;
    std::vector<JointState*> joints_;
    std::vector<BodyState*> dirtyBodies_;
    bool structureDirty_ = false;
    uint64_t syncedGlobalVersion_ = 0;
    Vector3 appliedGravity_;
    float dampingStep_ = 0.02f;

    // Query scratch, kept to avoid allocating per query.
    struct StackEntry {
        const btDbvtNode* node;
        float t;
    };
    std::vector<StackEntry> rayStack_;
    std::vector<const btDbvtNode*> boxStack_;
    std::vector<Collider*> collidersBelow_;  // AddBody's scratch list

    std::vector<Pair> pairs_;
    std::vector<Pair> currentPairs_;
    std::vector<PendingEvent> events_;
    std::vector<BodyState*> writeOrder_;
    std::vector<btCollisionObject*> wokenTriggers_;

    // Every kinematic body's solid colliders, one leaf each, with room to move in. Animated
    // parts move every frame; kept here instead of in Bullet's world, a move costs a box test
    // and now and then a re-insert, and no pair search, velocity or re-bounding in the step.
    btDbvt parts_;
    int triggerObjects_ = 0;  // with any trigger about, kinematic bodies stay in Bullet
    int parkedBodies_ = 0;
};

}  // namespace engine::physics_internal

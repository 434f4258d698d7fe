/*
 * Moves one agent over a Detour mesh by keeping a path corridor in AgentState and writing the
 * result to the transform. Placement resets the corridor to one polygon, planning fills it with a
 * polygon path, and Step_ advances its start towards the next corner. Steering and distances use
 * the corridor's own position, while s.position is that point put through Surface. Whatever
 * changes the corridor must raise corridorVersion, because cached corners are judged by it. When
 * the mesh serial changes, Place_ has to run before the old polygon references are used again.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/internal/NavMeshImpl.h"

namespace engine {

namespace {

using nav_internal::AgentState;
using nav_internal::NavMeshImpl;

// Looked up through the system on each call instead of being stored, so a swapped or removed mesh
// is noticed at once. Null means no system or no mesh.
NavMeshImpl* MeshOf(const AgentState& s) {
    if (s.system == nullptr) return nullptr;
    NavMesh* mesh = s.system->navMesh();
    return mesh != nullptr ? &mesh->impl_() : nullptr;
}

Vector3 V(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}

// How far from the mesh an agent may stand and still be put on it.
Vector3 PlacementBox(const NavMeshAgent& a) {
    // The default radius 0.5 and height 2 give (2.5, 4, 2.5). A height below 1 counts as 1, so the
    // vertical reach stays at 2 or more for very low agents.
    return Vector3(a.radius + 2.0f, std::max(a.height, 1.0f) * 2.0f, a.radius + 2.0f);
}

// Clearing written while updatePosition is off keeps Step_ from taking the gap between transform
// and agent for a move by game code once it is switched on again; the agent's own position then
// wins.
void WriteTransform(NavMeshAgent& agent, AgentState& s) {
    if (!agent.updatePosition) {
        s.written = false;
        return;
    }
    // Only real moves touch the transform, so resting agents cost the physics sync nothing.
    const Vector3 want = s.position + Vector3(0, agent.baseOffset, 0);
    if ((agent.transform()->position() - want).sqrMagnitude() > 0.0f)
        agent.transform()->SetPosition(want);
    // Kept without baseOffset, because Step_ takes the offset off the transform before it compares
    // the two.
    s.lastWritten = s.position;
    s.written = true;
}

// Compares bytes, not values: 0.0 and -0.0 differ, which costs one needless lookup but gives no
// wrong answer.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

// Part of the cache keys beside the mesh address, since a new mesh may be allocated where an old
// one was freed.
uint64_t SerialOf(const AgentState& s) {
    return s.system != nullptr ? s.system->meshSerial_() : 0;
}

// findCorners of the agent's corridor, through its cache.
template <int N>
int Corners(AgentState& s, nav_internal::CornerCache<N>& cache, const NavMeshImpl& nm,
            int areaMask) {
    // The cached corners hold only while corridor, mesh, serial and area mask are all unchanged. A
    // corridor edit that leaves corridorVersion alone would keep returning the old corners.
    const uint64_t serial = SerialOf(s);
    if (cache.corridorVersion == s.corridorVersion && cache.mesh == &nm &&
        cache.meshSerial == serial && cache.areaMask == areaMask)
        return cache.count;
    dtQueryFilter filter;
    NavMeshImpl::MakeFilter(areaMask, filter);
    // At most N corners come back, so a long path can be cut short; DT_STRAIGHTPATH_END on the
    // last corner tells whether the end was reached.
    cache.count =
        s.corridor.findCorners(cache.verts, cache.flags, cache.polys, N, nm.query, &filter);
    cache.corridorVersion = s.corridorVersion;
    cache.mesh = &nm;
    cache.meshSerial = serial;
    cache.areaMask = areaMask;
    return cache.count;
}

// Remembers one point per memo. A resting agent asks for the same point every frame and so skips
// the height lookup.
Vector3 Surface(const AgentState& s, nav_internal::SurfaceMemo& memo, const NavMeshImpl& nm,
                Vector3 p) {
    const uint64_t serial = SerialOf(s);
    if (memo.valid && memo.mesh == &nm && memo.meshSerial == serial && SameBits(memo.in, p))
        return memo.out;
    memo.in = p;
    memo.out = nm.Surface(p);
    memo.mesh = &nm;
    memo.meshSerial = serial;
    memo.valid = true;
    return memo.out;
}

void StopMoving(AgentState& s) {
    s.moveVelocity = s.velocity = s.desiredVelocity = Vector3::zero;
}

// Puts the agent on the mesh at the point nearest to `at`; false when nothing is near.
bool PutOnMesh(NavMeshAgent& agent, AgentState& s, NavMeshImpl& nm, Vector3 at) {
    // Nothing in the state changes until the projection has succeeded, so a failed call leaves the
    // agent and its corridor as they were.
    dtQueryFilter filter;
    NavMeshImpl::MakeFilter(agent.areaMask, filter);
    dtPolyRef ref;
    Vector3 p;
    if (!nm.Project(at, PlacementBox(agent), filter, ref, p)) return false;
    // The corridor's path buffer is allocated once, on the first placement, and reused by later
    // ones.
    if (!s.corridorReady) {
        s.corridor.init(AgentState::kMaxPath);
        s.corridorReady = true;
    }
    // The corridor is now a single polygon and any earlier path is gone. hasPath is left to the
    // caller, which must clear it or plan again.
    s.corridor.reset(ref, &p.x);
    ++s.corridorVersion;
    s.position = nm.Surface(p);
    s.steering = s.position;
    s.onMesh = true;
    return true;
}

// Needs an agent already on the mesh, as the search starts from the corridor's first polygon. Both
// failure returns come before the corridor is touched, so an earlier path and destination survive
// a target that cannot be planned.
bool PlanTo(NavMeshAgent& agent, AgentState& s, NavMeshImpl& nm, Vector3 target) {
    dtQueryFilter filter;
    NavMeshImpl::MakeFilter(agent.areaMask, filter);
    dtPolyRef endRef;
    Vector3 end;
    if (!nm.ProjectWide(target, filter, endRef, end)) return false;
    int n = 0;
    const dtStatus status =
        nm.query->findPath(s.corridor.getFirstPoly(), endRef, s.corridor.getPos(), &end.x, &filter,
                           s.path, &n, AgentState::kMaxPath);
    if (dtStatusFailed(status) || n == 0) return false;
    // The comparison with endRef also catches a path cut off because it filled all kMaxPath
    // entries.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || s.path[n - 1] != endRef;
    if (partial) {
        // As the engine does: head for the reachable point nearest to the target.
        float closest[3];
        if (dtStatusSucceed(nm.query->closestPointOnPoly(s.path[n - 1], &end.x, closest, nullptr)))
            end = V(closest);
    }
    // The corridor gets the projected end, while destination is the same point put through
    // Surface, so the two can differ in height.
    s.corridor.setCorridor(&end.x, s.path, n);
    ++s.corridorVersion;
    s.hasPath = true;
    s.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    s.destination = nm.Surface(end);
    return true;
}

}  // namespace

NavMeshAgent::NavMeshAgent() : state_ptr_(std::make_unique<AgentState>()) {}

NavMeshAgent::~NavMeshAgent() {
    if (state_ptr_->system != nullptr) state_ptr_->system->Unregister_(this);
}

// Registration comes first because Place_ finds the mesh through s.system.
void NavMeshAgent::InternalEnable() {
    NavMeshSystem* system = NavMeshSystem::Get();
    if (system == nullptr) return;
    system->Register_(this);
    Place_();
}

// Drops the placement as well as the path; enabling again places the agent afresh from its
// transform.
void NavMeshAgent::InternalDisable() {
    auto& s = *state_ptr_;
    if (s.system != nullptr) s.system->Unregister_(this);
    s.onMesh = false;
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    StopMoving(s);
}

void NavMeshAgent::Place_() {
    auto& s = *state_ptr_;
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    s.onMesh = false;
    s.written = false;
    StopMoving(s);
    // Recorded before the early returns, so an agent that finds no mesh or stands too far from it
    // is not placed again, with a new warning, every frame; the next try through Step_ waits for
    // another serial.
    s.meshSerial = s.system != nullptr ? s.system->meshSerial_() : 0;
    NavMeshImpl* nm = MeshOf(s);
    if (nm == nullptr) return;
    // The transform stands baseOffset above the surface, so the offset comes off before the
    // search.
    const Vector3 from = transform()->position() - Vector3(0, baseOffset, 0);
    if (!PutOnMesh(*this, s, *nm, from)) {
        Debug::LogWarning("[Nav] ", name(), " at (", from.x, ", ", from.y, ", ", from.z,
                          ") is not close enough to the navigation mesh");
        return;
    }
    s.destination = s.position;
    WriteTransform(*this, s);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    auto& s = *state_ptr_;
    // A mesh swapped since the last step leaves polygon references of the old one in the corridor;
    // placing again first lets the plan start on the current mesh.
    if (s.system != nullptr && s.meshSerial != s.system->meshSerial_()) Place_();
    NavMeshImpl* nm = MeshOf(s);
    if (!isActiveAndEnabled() || nm == nullptr || !s.onMesh) {
        Debug::LogWarning("[Nav] SetDestination on ", name(),
                          ": the agent is not active on a navigation mesh");
        return false;
    }
    return PlanTo(*this, s, *nm, target);
}

Vector3 NavMeshAgent::destination() const {
    return state_ptr_->destination;
}

bool NavMeshAgent::Warp(Vector3 position) {
    auto& s = *state_ptr_;
    NavMeshImpl* nm = MeshOf(s);
    // onMesh is not required, so this can bring back an agent that was moved off the mesh. On
    // failure its path and position stay as they were.
    if (!isActiveAndEnabled() || nm == nullptr) return false;
    if (!PutOnMesh(*this, s, *nm, position)) return false;
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    s.destination = s.position;
    StopMoving(s);
    WriteTransform(*this, s);
    return true;
}

// Shrinks the corridor to the polygon the agent stands on. Velocity is kept, so the following
// steps brake at the set acceleration instead of halting at once.
void NavMeshAgent::ResetPath() {
    auto& s = *state_ptr_;
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    if (s.corridorReady) {
        s.corridor.reset(s.corridor.getFirstPoly(), s.corridor.getPos());
        ++s.corridorVersion;
    }
}

bool NavMeshAgent::hasPath() const {
    return state_ptr_->hasPath;
}
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return state_ptr_->status;
}
bool NavMeshAgent::isOnNavMesh() const {
    return state_ptr_->onMesh && MeshOf(*state_ptr_) != nullptr;
}
Vector3 NavMeshAgent::velocity() const {
    return state_ptr_->velocity;
}
void NavMeshAgent::SetVelocity(Vector3 value) {
    // Steering works in the horizontal plane, with height coming from the surface, so the vertical
    // part is kept only in the reported velocity until the next step replaces it.
    state_ptr_->moveVelocity = Vector3(value.x, 0.0f, value.z);
    state_ptr_->velocity = value;
}
Vector3 NavMeshAgent::desiredVelocity() const {
    return state_ptr_->desiredVelocity;
}
Vector3 NavMeshAgent::nextPosition() const {
    return state_ptr_->position;
}
Vector3 NavMeshAgent::steeringTarget() const {
    return state_ptr_->steering;
}

float NavMeshAgent::remainingDistance() const {
    auto& s = *state_ptr_;
    NavMeshImpl* nm = MeshOf(s);
    if (!s.hasPath || nm == nullptr) return 0.0f;
    const auto& corners = s.longCorners;
    const int n = Corners(s, s.longCorners, *nm, areaMask);
    Vector3 prev = V(s.corridor.getPos());
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vector3 c = V(&corners.verts[i * 3]);
        sum += Vector3::Distance(prev, c);
        prev = c;
    }
    // When the corners ran out before the end, the rest is counted as a straight line, so the sum
    // can be too short. Corners 3 m and 4 m apart with the target 5 m beyond give 12.
    if (n > 0 && (corners.flags[n - 1] & DT_STRAIGHTPATH_END) == 0)
        sum += Vector3::Distance(prev, V(s.corridor.getTarget()));
    return sum;
}

void NavMeshAgent::GetPathCorners(NavMeshPath& path) const {
    auto& s = *state_ptr_;
    path.corners.clear();
    path.status = s.hasPath ? s.status : NavMeshPathStatus::PathInvalid;
    NavMeshImpl* nm = MeshOf(s);
    if (!s.hasPath || nm == nullptr) return;
    const int n = Corners(s, s.longCorners, *nm, areaMask);
    // The agent's own place comes first, so a path with n corners gives n + 1 points.
    path.corners.push_back(s.position);
    for (int i = 0; i < n; ++i)
        path.corners.push_back(nm->Surface(V(&s.longCorners.verts[i * 3])));
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    auto& s = *state_ptr_;
    NavMesh* mesh = s.system != nullptr ? s.system->navMesh() : nullptr;
    if (mesh == nullptr || !s.onMesh) {
        path.ClearCorners();
        return false;
    }
    return mesh->CalculatePath(s.position, target, areaMask, path);
}

void NavMeshAgent::Step_(float dt) {
    auto& s = *state_ptr_;
    if (s.system == nullptr) return;
    // Place_ drops the path, so after a mesh swap the agent stands still until it gets a new
    // destination.
    if (s.meshSerial != s.system->meshSerial_()) Place_();
    NavMeshImpl* nm = MeshOf(s);
    if (nm == nullptr || !s.onMesh) return;
    Transform* t = transform();

    // Game code moved the object: the agent continues from there, on the same destination.
    if (updatePosition && s.written) {
        const Vector3 at = t->position() - Vector3(0, baseOffset, 0);
        // Differences up to about a millimetre are taken as rounding and are overwritten by the
        // agent's position.
        if ((at - s.lastWritten).sqrMagnitude() > 1e-6f) {
            const bool hadPath = s.hasPath;
            const Vector3 goal = s.destination;
            if (!PutOnMesh(*this, s, *nm, at)) {
                s.onMesh = false;
                s.hasPath = false;
                Debug::LogWarning("[Nav] ", name(), " was moved off the navigation mesh");
                return;
            }
            // Cleared before planning, because PlanTo leaves the flag alone on failure and the
            // corridor no longer holds the old path.
            s.hasPath = false;
            if (hadPath) PlanTo(*this, s, *nm, goal);
            WriteTransform(*this, s);
        }
    }
    // Tested after the check for outside moves, so those are followed even while time stands
    // still. Zero must not pass, as the velocity below is divided by dt; written this way the test
    // stops NaN too.
    if (!(dt > 0.0f)) return;

    const Vector3 navPos = V(s.corridor.getPos());
    int n = 0;
    bool endInView = false;
    float toEnd = 0.0f;
    Vector3 steer = navPos;
    if (s.hasPath) {
        n = Corners(s, s.steps, *nm, areaMask);
        if (n > 0) {
            steer = V(s.steps.verts);
            endInView = (s.steps.flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
            Vector3 prev = navPos;
            for (int i = 0; i < n; ++i) {
                const Vector3 c = V(&s.steps.verts[i * 3]);
                toEnd += Vector3::Distance(prev, c);
                prev = c;
            }
        }
    }
    // The small margin absorbs rounding, so an agent put exactly at the stopping distance counts
    // as arrived.
    const bool arrived = !s.hasPath || n == 0 || (endInView && toEnd <= stoppingDistance + 1e-4f);
    Vector3 dir(steer.x - navPos.x, 0.0f, steer.z - navPos.z);
    const float dirLength = dir.magnitude();
    dir = dirLength > 1e-6f ? dir / dirLength : Vector3::zero;

    float want = (arrived || isStopped) ? 0.0f : std::max(0.0f, speed);
    // Braking: no faster than lets the agent stop at the end with its acceleration.
    if (autoBraking && endInView && acceleration > 0.0f)
        want = std::min(want,
                        std::sqrt(2.0f * acceleration * std::max(0.0f, toEnd - stoppingDistance)));
    const Vector3 desired = dir * want;
    s.desiredVelocity = desired;

    Vector3 v = s.moveVelocity;
    // Limits the change of velocity, turns included: acceleration 8 over 0.02 s allows 0.16 m/s.
    // Zero or less means the wanted velocity is taken at once.
    if (acceleration > 0.0f) {
        Vector3 dv = desired - v;
        const float change = dv.magnitude();
        const float most = acceleration * dt;
        if (change > most) dv = dv * (most / change);
        v += dv;
    } else {
        v = desired;
    }
    Vector3 step = v * dt;
    bool stopsHere = false;
    // With the end as the sole corner, dirLength is the level distance to it. At 0.6 m with
    // stoppingDistance 0.5, a step of 0.16 is cut to 0.1.
    if (endInView && n == 1 && !arrived) {
        // Never past the stopping point.
        const float toStop = dirLength - stoppingDistance;
        if (Vector3::Dot(step, dir) >= toStop) {
            step = dir * std::max(0.0f, toStop);
            stopsHere = true;
        }
    }
    if (step.sqrMagnitude() > 0.0f) {
        const Vector3 target = navPos + step;
        dtQueryFilter filter;
        NavMeshImpl::MakeFilter(areaMask, filter);
        // Detour keeps the move on the mesh and slides it along borders, so the corridor may end
        // up somewhere other than target.
        s.corridor.movePosition(&target.x, nm->query, &filter);
        ++s.corridorVersion;
    }
    const Vector3 now = Surface(s, s.placed, *nm, V(s.corridor.getPos()));
    // Measured from the real displacement, so it includes sliding and height changes, while
    // moveVelocity keeps the intended motion for the next step.
    s.velocity = (now - s.position) / dt;
    s.position = now;
    s.moveVelocity = stopsHere ? Vector3::zero : v;
    s.steering = n > 0 ? Surface(s, s.steered, *nm, steer) : s.position;

    bool turns = false;
    Quaternion turned;
    if (updateRotation) {
        // While braking without a wanted direction, the agent faces the way it is still rolling;
        // when nearly still it keeps its rotation.
        Vector3 face = desired.sqrMagnitude() > 1e-6f ? desired : Vector3(v.x, 0.0f, v.z);
        if (face.sqrMagnitude() > 1e-6f) {
            const Quaternion goal = Quaternion::LookRotation(face);
            turned = Quaternion::RotateTowards(t->rotation(), goal, angularSpeed * dt);
            turns = true;
        }
    }
    // A walking agent both moves and turns: one write marks its hierarchy (a whole skeleton)
    // moved once instead of twice, and gives the same local values as the two writes did.
    if (turns && updatePosition) {
        const Vector3 want = s.position + Vector3(0, baseOffset, 0);
        if ((t->position() - want).sqrMagnitude() > 0.0f)
            t->SetPositionAndRotation(want, turned);
        else
            t->SetRotation(turned);
        // The same bookkeeping as in WriteTransform, which this branch bypasses; without it the
        // next step would take this move for one by game code.
        s.lastWritten = s.position;
        s.written = true;
        return;
    }
    WriteTransform(*this, s);
    if (turns) t->SetRotation(turned);
}

}  // namespace engine

/*
 * Moves the object along one Bézier segment per request and turns it smoothly towards a chosen
 * object. A request raises coroutineAllowed, LateUpdate turns that into a GoByTheRoute coroutine,
 * and FinishSegment advances routeToGo when the travel ends. The coroutine picks the look target
 * through the CanLookTowards flags, while LateUpdate does the turning.
 */
#include "game/player/BezierCurveFollow.h"

#include "common/YieldWaitSecondsScript.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/player/BezierCurveRoute.h"

namespace {
// Clears the running mark however the routine ends: finished, or stopped with its object.
struct RunningMark {
    bool& running;
    explicit RunningMark(bool& flag) : running(flag) { running = true; }
    ~RunningMark() { running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};
}  // namespace

void BezierCurveFollow::Start() {
    // A request made before the first frame keeps its settings.
    if (coroutineAllowed || segmentRunning_) return;
    routeToGo = 0;
    tParam = 0.0f;
    speedModifier = 0.5f;
}

void BezierCurveFollow::NextRouteMove(float RouteMoveSpeed, float RouteRotaionSpeed,
                                      bool LookAtPlayerX, bool LookAtStartPointX,
                                      bool LookAtLastPointX) {
    LookAtPlayer = LookAtPlayerX;
    LookAtStartPoint = LookAtStartPointX;
    LookAtLastPoint = LookAtLastPointX;
    speedModifier = RouteMoveSpeed;
    LookAtLerpSpeed = RouteRotaionSpeed;
    // With no routes the request is dropped, though the settings above are already stored.
    if (routeToGo < static_cast<int>(routes.size())) AllowToFollow();
}

void BezierCurveFollow::AllowToFollow() {
    // This is a flag, not a counter: several requests made during one segment lead to a single
    // further segment.
    coroutineAllowed = true;
}

void BezierCurveFollow::LateUpdate() {
    if (coroutineAllowed && !segmentRunning_) StartCoroutine(GoByTheRoute(routeToGo));

    engine::GameObject* target = CanLookTowardsPlayer  ? PlayerTargetObj.get()
                                 : CanLookTowardsLast  ? LastTargetObj.get()
                                 : CanLookTowardsStart ? StartTargetObj.get()
                                                       : nullptr;
    if (target == nullptr) return;
    engine::Transform* t = transform();
    const engine::Vector3 look = target->transform()->position() - t->position();
    // A zero vector has no direction to build a look rotation from.
    if (look.sqrMagnitude() <= 0.0f) return;
    // Covers a share of the remaining turn: speed 5 at a 0.02 s frame closes a tenth of it.
    t->SetRotation(engine::Quaternion::Slerp(t->rotation(), engine::Quaternion::LookRotation(look),
                                             LookAtLerpSpeed * engine::Time::deltaTime));
}

void BezierCurveFollow::FinishSegment() {
    CanLookTowardsPlayer = CanLookTowardsLast = CanLookTowardsStart = false;
    tParam = 0.0f;
    routeToGo += 1;
    // Wraps to the first segment: with three routes, 2 becomes 3 and then 0.
    if (routeToGo > static_cast<int>(routes.size()) - 1) routeToGo = 0;
}

engine::Coroutine BezierCurveFollow::GoByTheRoute(int routeNum) {
    // The request is consumed at the start, so one arriving during the travel raises the flag
    // again and waits its turn.
    coroutineAllowed = false;
    RunningMark mark(segmentRunning_);
    engine::Transform* segment = routeNum >= 0 && routeNum < static_cast<int>(routes.size())
                                     ? routes[static_cast<size_t>(routeNum)].get()
                                     : nullptr;
    if (segment == nullptr || segment->childCount() < 4) {
        // Content checks every segment; one lost at run time is passed over, not waited on.
        engine::Debug::LogWarning("[Camera] route segment ", routeNum,
                                  " has no four control points; skipped");
        // Advancing here as well keeps the next request from hitting the same unusable segment.
        FinishSegment();
        co_return;
    }
    // The points are copied once, so moving the control points during the travel does not change
    // the path.
    const engine::Vector3 p0 = segment->GetChild(0)->position();
    const engine::Vector3 p1 = segment->GetChild(1)->position();
    const engine::Vector3 p2 = segment->GetChild(2)->position();
    const engine::Vector3 p3 = segment->GetChild(3)->position();
    StartTargetObj = segment->GetChild(0)->gameObject();
    LastTargetObj = segment->GetChild(3)->gameObject();
    engine::Transform* self = transform();
    const float startDistance = engine::Vector3::Distance(self->position(), p3);
    // Both limits come from where the object stands now, not from p0: starting 12 units from the
    // end gives 6 here and 4 for the player.
    CheckDistanceToLast = startDistance * 0.5f;
    CheckDistanceForPlayer = startDistance / 3.0f;

    // Relies on FinishSegment having reset tParam. A routine stopped midway skips that, so the
    // next request resumes the same segment from the parameter reached.
    while (tParam < 1.0f) {
        tParam += engine::Time::deltaTime * speedModifier;
        objectPosition = BezierCurveRoute::PointAt(p0, p1, p2, p3, tParam);
        self->SetPosition(objectPosition);
        const float d = engine::Vector3::Distance(objectPosition, p3);
        // The player outranks the end point, which outranks the start. When no branch matches, the
        // flags stay as they are, so the last choice holds until FinishSegment clears them.
        if (LookAtPlayer && d > CheckDistanceForPlayer) {
            CanLookTowardsPlayer = true;
            CanLookTowardsLast = CanLookTowardsStart = false;
        } else if (LookAtLastPoint && d > CheckDistanceToLast) {
            CanLookTowardsLast = true;
            CanLookTowardsPlayer = CanLookTowardsStart = false;
        } else if (LookAtStartPoint && d > CheckDistanceToLast) {
            CanLookTowardsStart = true;
            CanLookTowardsPlayer = CanLookTowardsLast = false;
        }
        co_await YieldWaitSecondsScript::waitForSeconds0;
    }
    FinishSegment();
}

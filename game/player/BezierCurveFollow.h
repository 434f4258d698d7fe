#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Moves its object along a chain of cubic Bézier segments, one segment per request, turning it
// towards the player, the segment's start or its end. The camera rig asks for the next segment
// each time the player leaves a firing position.
//
// A request made while a segment is still being travelled starts when that segment ends: two
// segments travelled at once would add up their steps and skip a segment.
class BezierCurveFollow : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Transform>> routes;  // children 0 to 3 are p0 to p3
    int routeToGo = 0;                                   // next segment to travel
    float tParam = 0.0f;                                 // of the segment in progress
    engine::Vector3 objectPosition;
    bool coroutineAllowed = false;  // a segment was requested and has not started yet
    float speedModifier = 0.5f;     // curve parameter per second of game time
    float LookAtLerpSpeed = 5.0f;
    bool LookAtPlayer = false;
    bool LookAtStartPoint = false;
    bool LookAtLastPoint = false;
    engine::Ref<engine::GameObject> PlayerTargetObj;
    engine::Ref<engine::GameObject> StartTargetObj;  // the segment's first control point
    engine::Ref<engine::GameObject> LastTargetObj;   // the segment's last control point
    bool CanLookTowardsPlayer = false;
    bool CanLookTowardsLast = false;
    bool CanLookTowardsStart = false;
    float CheckDistanceForPlayer = 0.0f;  // units to the segment's end; set per segment
    float CheckDistanceToLast = 0.0f;

    void NextRouteMove(float RouteMoveSpeed, float RouteRotaionSpeed, bool LookAtPlayerX,
                       bool LookAtStartPointX, bool LookAtLastPointX);
    void AllowToFollow();
    engine::Coroutine GoByTheRoute(int routeNum);

    bool segmentRunning() const { return segmentRunning_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FinishSegment();
    bool segmentRunning_ = false;
};

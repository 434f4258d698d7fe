#pragma once

#include "engine/core/MonoBehaviour.h"

// One firing position of the player's route, with how the character and the camera get there.
class PlayerMovePointData : public engine::MonoBehaviour {
public:
    int NumberOfEnemies = 0;             // kills needed here before the player moves on
    int CoverDirectionGoingTowards = 0;  // animator "cover_direction" while running here
    int CoverHeightGoingTowards = 0;     // animator "cover_height" while running; 1: standing run
    int CoverDirectionOnPoint = 0;       // on arrival; also the aim side
    int CoverHeightOnPoint = 0;
    float CameraMoveSpeed = 0.5f;
    float CameraRotaionSpeed = 0.5f;
    bool CameraLookAtPlayer = false;
    bool CameraLookAtStartPoint = false;
    bool CameraLookAtLastPoint = false;
    // Degrees the view may turn either side of its heading here; 0 keeps the rig's own limits.
    float ViewTurn = 0.0f;
};

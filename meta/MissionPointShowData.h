#pragma once

#include "engine/core/MonoBehaviour.h"
#include "meta/PointInfo.h"

// One point of the mission map, with its locked, active and completed looks.
class MissionPointShowData : public engine::MonoBehaviour {
public:
    PointInfo Locked;
    PointInfo Active;
    PointInfo Completed;
    PointType PointIs = PointType::Locked;
    PointStyle PointHas = PointStyle::Normal;
    int LevelNumberOnPoint = -1;  // the level shown, -1 until set up

    void SetupPoint(PointType PointIsX, PointStyle PointHasX, int LevelNumberX);
};

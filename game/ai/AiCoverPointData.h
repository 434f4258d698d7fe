#pragma once

#include "engine/core/MonoBehaviour.h"

// On a cover point of the level: the pose an agent takes there (which side it leans out of,
// crouched or standing), fed to "cover_direction" and "cover_height" on arrival.
class AiCoverPointData : public engine::MonoBehaviour {
public:
    int CoverDirectionOnPoint = 0;
    int CoverHeightOnPoint = 0;
};

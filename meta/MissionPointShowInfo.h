#pragma once

#include <vector>

#include "engine/core/Ref.h"

class MissionPointShowData;
namespace engine {
class Image;
}

// The points of one map page in order, and the progress line drawn through them.
struct MissionPointShowInfo {
    std::vector<engine::Ref<MissionPointShowData>> MissionPoints;
    engine::Ref<engine::Image> ProgressLine;
    std::vector<float> ProgressLineOnPointValues;  // the line's fill at each point index

    // False (and the line left alone) when the index has no fill value.
    bool SetProgressLineByMissionPointIndex(int MissionPointIndex);
};

#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "meta/MissionPointShowInfo.h"
#include "meta/PointInfo.h"

// The mission map: the page of points that holds the current level, its completed, active and
// locked points with their styles, and the progress line up to the active one.
class MissionsShowManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<MissionsShowManager> instance;

    MissionPointShowInfo PointsData;
    std::vector<MissionStyleType> MissionStyles;  // of the page's levels, in order
    std::vector<int> MissionNumbers;              // the level numbers the page shows
    int CurrentLevelNumber = -1;                  // zero-based
    int CurrnetPointIndex = -1;
    int MissionStylesStartIndex = -1;  // first campaign position of the page
    int MissionStylesEndIndex = -1;    // one past the last

    void SetMissionShowData();

    // A stored level above this is not one a player reached.
    static constexpr int kMaxSaneLevel = 1000000;

    static PointStyle StyleOf(MissionStyleType style);

protected:
    void Awake() override;
    void Start() override;
};

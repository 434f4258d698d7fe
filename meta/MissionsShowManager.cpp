/*
 * Works out which page of the map holds the current level and draws it. The stored level is
 * checked and split into a page and a place on it, and that page's styles and numbers are gathered
 * before the points are set up from them. It runs at Start and can be called again, since each
 * full run rebuilds the lists.
 */
#include "meta/MissionsShowManager.h"

#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/core/Debug.h"
#include "meta/MissionPointShowData.h"

void MissionsShowManager::Awake() {
    if (instance == nullptr) instance = this;
}

void MissionsShowManager::Start() {
    SetMissionShowData();
}

// Hard and BossHard have no look of their own: they share those of Normal and Boss.
PointStyle MissionsShowManager::StyleOf(MissionStyleType style) {
    switch (style) {
        case MissionStyleType::VIP:
            return PointStyle::Special;
        case MissionStyleType::Boss:
        case MissionStyleType::BossHard:
            return PointStyle::Boss;
        case MissionStyleType::Normal:
        case MissionStyleType::Hard:
            break;
    }
    return PointStyle::Normal;
}

void MissionsShowManager::SetMissionShowData() {
    MissionDataManager* missions = MissionDataManager::instance.get();
    if (missions == nullptr) return;
    const int n = static_cast<int>(PointsData.MissionPoints.size());
    // An empty map must stop here, as the page sums below divide by n.
    if (n == 0) {
        engine::Debug::LogError("[MissionMap] the map has no points; nothing to show");
        return;
    }
    GameDataHandler* store = GameDataHandler::instance.get();
    // In 64 bits: the lowest int would wrap round to the highest on - 1.
    const long long stored = static_cast<long long>(store ? store->GetCurrentLevel() : 1) - 1;
    // Levels count from 1 and grow by one per mission; anything else is damaged data, shown as
    // the first page (the store keeps what it has).
    int c = 0;
    // The test is on the zero-based value, so level 1000000 is still accepted and 1000001 is not.
    if (stored < 0 || stored >= kMaxSaneLevel)
        engine::Debug::LogWarning("[MissionMap] current level ", stored + 1,
                                  stored < 0 ? " is below 1" : " is beyond any campaign",
                                  "; showing the first mission");
    else
        c = static_cast<int>(stored);
    CurrentLevelNumber = c;
    // With 10 points and level 23, c is 22: the point index is 2, the page runs from 20 up to but
    // not including 30, and it shows levels 21 to 30.
    CurrnetPointIndex = c % n;
    MissionStylesStartIndex = n * (c / n);
    MissionStylesEndIndex = MissionStylesStartIndex + n;
    MissionStyles.clear();
    MissionNumbers.clear();
    for (int k = MissionStylesStartIndex; k < MissionStylesEndIndex; ++k) {
        MissionStyles.push_back(missions->MissionStyleOf(k));
        MissionNumbers.push_back(k + 1);
    }
    if (!PointsData.SetProgressLineByMissionPointIndex(CurrnetPointIndex))
        engine::Debug::LogError("[MissionMap] the progress line has ",
                                PointsData.ProgressLineOnPointValues.size(),
                                " fill values, none for point ", CurrnetPointIndex);
    for (int i = 0; i < n; ++i) {
        MissionPointShowData* point = PointsData.MissionPoints[i].get();
        if (point == nullptr) continue;
        const PointType type = i == CurrnetPointIndex  ? PointType::Active
                               : i < CurrnetPointIndex ? PointType::Completed
                                                       : PointType::Locked;
        // Both lists hold exactly n entries, so point i finds its own level at i.
        point->SetupPoint(type, StyleOf(MissionStyles[i]), MissionNumbers[i]);
    }
}

/*
 * Looks up the line's fill for a point, checking the index first because the list may be shorter
 * than the points.
 */
#include "meta/MissionPointShowInfo.h"

#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

bool MissionPointShowInfo::SetProgressLineByMissionPointIndex(int MissionPointIndex) {
    if (MissionPointIndex < 0 ||
        MissionPointIndex >= static_cast<int>(ProgressLineOnPointValues.size()))
        return false;
    UiUtil::SetFill(ProgressLine.get(), ProgressLineOnPointValues[MissionPointIndex]);
    return true;
}

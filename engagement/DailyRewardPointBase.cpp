/*
 * Shows the look that matches the given state and hides the other two, so each call fully replaces
 * the one before, in any order.
 */
#include "engagement/DailyRewardPointBase.h"

#include "common/UiUtil.h"
#include "engine/core/GameObject.h"

namespace UserEngagementContent::DailyRewardSystem {

void DailyRewardPointBase::SetPointState(DailyRewardPointState state) {
    PointTypeIs = state;
    UiUtil::Show(NextPoint, state == DailyRewardPointState::Next);
    UiUtil::Show(AvailablePoint, state == DailyRewardPointState::Available);
    UiUtil::Show(UsedPoint, state == DailyRewardPointState::Used);
}

}  // namespace UserEngagementContent::DailyRewardSystem

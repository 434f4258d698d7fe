#include "game/ai/VipAi.h"

void VipAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                        int VarientIndex, int BodyVarientIndex,
                        const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                        engine::Transform* CoverPointX,
                        const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                        float TotalHealth, int IsOnWaitX) {
    IsVipOnWait = IsOnWaitX;
    HasWeapon = false;
    SetVarientToUse(VarientIndex, BodyVarientIndex, TotalHealth, LookAtPlayerPosForHealthX,
                    AiType::Vip, HudUiTypes::Vip, 10.0f, false);
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX, nullptr);
}

#include "game/ai/CivilianAi.h"

void CivilianAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                             const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                             engine::Transform* CoverPointX,
                             const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                             int IsOnWaitX) {
    IsCiviOnWait = IsOnWaitX;
    HasWeapon = false;
    SetVarientToUse(-1, -1, 1.0f, LookAtPlayerPosForHealthX, AiType::Civilian, HudUiTypes::Enemy,
                    10.0f, false);
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX, nullptr);
}

#include "game/ai/BossAi.h"

void BossAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                         int VarientIndex, int BodyVarientIndex,
                         const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                         engine::Transform* CoverPointX,
                         const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                         float TotalHealth, float DamagePlayerX, bool Is2HandedEnemyX) {
    SetVarientToUse(VarientIndex, BodyVarientIndex, TotalHealth, LookAtPlayerPosForHealthX,
                    AiType::Boss, HudUiTypes::Boss, DamagePlayerX, Is2HandedEnemyX);
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX, nullptr);
}

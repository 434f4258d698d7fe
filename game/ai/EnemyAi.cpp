#include "game/ai/EnemyAi.h"

void EnemyAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                          int VarientIndex, int BodyVarientIndex,
                          const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                          engine::Transform* CoverPointX,
                          const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                          float TotalHealth, float DamagePlayerX, bool Is2HandedEnemyX,
                          engine::Transform* CoverPoint2HandedEnemyX) {
    SetVarientToUse(VarientIndex, BodyVarientIndex, TotalHealth, LookAtPlayerPosForHealthX,
                    AiType::Enemy, HudUiTypes::Enemy, DamagePlayerX, Is2HandedEnemyX);
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX,
                CoverPoint2HandedEnemyX);
}

#include "game/player/SlowMotionBulletScript.h"

void SlowMotionBulletScript::SetupBullet(bool ShowSlowBulletX, const engine::Vector3& target,
                                         const engine::RaycastHit& hit, int DamgeGivenX,
                                         int HeadShotDamageX,
                                         const engine::Vector3& RayDirectionX) {
    ShowSlowBullet = ShowSlowBulletX;
    Target = target;
    Hit = hit;
    DamgeGiven = DamgeGivenX;
    HeadShotDamage = HeadShotDamageX;
    RayDirection = RayDirectionX;
}

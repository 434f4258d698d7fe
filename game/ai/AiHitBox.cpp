/*
 * Passes shots and blasts on to the agent that owns the box, adding whether the box is a head and
 * converting whole-number damages to floats.
 */
#include "game/ai/AiHitBox.h"

#include "game/ai/AiScriptBase.h"

bool AiHitBox::CheckKillableDamge(int Damage, int HeadShotDamage) const {
    const AiScriptBase* ai = myAi.get();
    return ai != nullptr && ai->CheckKillableDamge(static_cast<float>(Damage),
                                                   static_cast<float>(HeadShotDamage), IsHead);
}

bool AiHitBox::GetDamage(int Damage, int HeadShotDamage, bool IsExplosiveShot,
                         PerkBulletType BulletPerkInUse, bool CanHideBody) {
    // A box not yet tied to an agent reports no hit.
    AiScriptBase* ai = myAi.get();
    return ai != nullptr &&
           ai->GetDamage(static_cast<float>(Damage), static_cast<float>(HeadShotDamage), IsHead,
                         IsExplosiveShot, BulletPerkInUse, CanHideBody);
}

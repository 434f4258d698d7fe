/*
 * Opens a chest once: the used flag gates both the direct shot and the delayed blast, and opening
 * swaps the scene objects and reports where the key appears.
 */
#include "game/player/ChestScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"

void ChestScript::ShootChest() {
    if (IsUsed) return;
    IsUsed = true;
    if (engine::Collider* c = TargetCollider.get()) c->SetEnabled(false);
    for (auto& go : ObjectToTurnOff)
        if (go) go->SetActive(false);
    for (auto& go : ObjectToTurnOn)
        if (go) go->SetActive(true);
    ++KeysHandedOver;
    // The session controller passes the key on to the chest-and-key feature when it runs.
    const engine::Vector3 keyAt = KeyShowPoint ? KeyShowPoint->position() : transform()->position();
    if (GameManager* gm = GameManager::instance.get()) gm->ChestIsShot(keyAt);
}

void ChestScript::ExplodeChest(float Delayed) {
    if (IsUsed) return;
    // A shot during the delay wins, because the later call finds IsUsed set and returns.
    Invoke("ShootChest", Delayed, &ChestScript::ShootChest);
}

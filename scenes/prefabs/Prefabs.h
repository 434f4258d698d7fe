#pragma once

#include <memory>

#include "engine/core/Prefab.h"

class WeaponDataScriptable;

// Factories of the game's templates. Each builds a fresh hierarchy of primitive shapes with the
// components the game needs; the looks come from content/prefabs/looks.json when loaded.
namespace prefabs {

engine::Prefab Enemy();
engine::Prefab Boss();
engine::Prefab Vip();
engine::Prefab Civilian();
engine::Prefab Chest();
engine::Prefab Barrel();
// A sound player that switches itself off after its clip (pooled sounds).
engine::Prefab AudioSourcePlayer();
// A weapon model in the hands, carrying the record it fires with.
engine::Prefab Weapon(std::shared_ptr<WeaponDataScriptable> record);

}  // namespace prefabs

#pragma once

#include "engine/audio/AudioMixerGroup.h"

#include <memory>

#include "common/GameEnums.h"
#include "engine/core/Prefab.h"

class WeaponDataScriptable;

// Factories of the game's templates. Each builds a fresh hierarchy of primitive shapes with the
// components the game needs; the looks come from content/prefabs/looks.json when loaded.
namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace prefabs {

engine::Prefab Enemy();
engine::Prefab Boss();
engine::Prefab Vip();
engine::Prefab Civilian();
// The gun template an armed body carries, by type (the spawner's AiWeapons).
engine::Prefab AiWeapon(AIWeaponTypes type);
engine::Prefab Chest();
engine::Prefab Barrel();
// HUD marker of an agent kind (a HudUiScript on a screen rectangle) and the three pop-ups (a
// DamageTextToShow each: the damage number carries a text, the labels do not).
engine::Prefab HudMarker(HudUiTypes type);
engine::Prefab DamageTextPopup();
engine::Prefab HeadShotPopup();
engine::Prefab ExplosiveShotPopup();
// Short-lived impact effects for the pools: "Dirt", "Blood", "BloodPool", "Fire", "Ice",
// "Lightning".
engine::Prefab Impact(const char* kind);
// A sound player that switches itself off after its clip (pooled sounds).
// A pooled sound player on the effects group; a spatial one is heard from where it stands.
engine::Prefab AudioSourcePlayer(bool spatial = false);
// The game mixer's group for a kind of sound ("Sound" or "Music"); null when the mixer lacks it.
engine::AudioMixerGroupPtr MixerGroup(const char* name);
// A sound player for a clip of the table on the effects group; it plays each time its object
// is switched on when playOnAwake is set, so add it to an object that starts switched off.
engine::AudioSource* AddSound(engine::GameObject* go, const char* clip, bool playOnAwake,
                              bool spatial = false);
// A weapon model in the hands, carrying the record it fires with.
engine::Prefab Weapon(std::shared_ptr<WeaponDataScriptable> record);

}  // namespace prefabs

#pragma once

// The game's physics and camera layers. Layer names are part of authored content (maps name
// them), so the numbers stay fixed.
namespace layers {

inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int Ground = 8;
inline constexpr int Building = 9;
inline constexpr int Enemy = 10;
inline constexpr int Player = 11;
inline constexpr int Barrel = 12;
inline constexpr int Chest = 13;
inline constexpr int Scope = 14;  // drawn only through the sniper scope
// What is drawn of the player: the character over the shoulder and its weapons. It has no
// colliders, and the scope's view leaves it out.
inline constexpr int PlayerBody = 15;

constexpr int Bit(int layer) {
    return 1 << layer;
}

// Gives the engine's layer table these names.
void RegisterLayerNames();
// A layer by name; -1 when unknown.
int FromName(const char* name);

}  // namespace layers

/*
 * Maps a marker's kind to its two drawing colours: a switch picks the outer one and the inner one
 * is derived from it, so a new kind needs its colour set in one place only.
 */
#include "game/core/GizmoShow.h"

engine::Color GizmoShow::OuterColorOf(SpwanGizmoType type) {
    const engine::Color yellow(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
    switch (type) {
        case SpwanGizmoType::None:
        case SpwanGizmoType::CameraPos:
            return engine::Color::white;
        case SpwanGizmoType::Player:
        case SpwanGizmoType::Pistol:
        case SpwanGizmoType::Civilian:
        case SpwanGizmoType::MovePointsPlayer:
        case SpwanGizmoType::MovePointsCamera:
            return engine::Color::green;
        case SpwanGizmoType::Enemy:
        case SpwanGizmoType::Boss:
        case SpwanGizmoType::EnemyCoverPoint:
        case SpwanGizmoType::MovePointsEnemy:
        case SpwanGizmoType::EnemyMissFirePoints:
            return engine::Color::red;
        case SpwanGizmoType::Rifle:
        case SpwanGizmoType::MovePointsCivilian:
        case SpwanGizmoType::Explosive:
        case SpwanGizmoType::Chest:
            return yellow;
    }
    // Each listed kind returns above; this catches a value outside the enum, such as one cast from
    // a bad number.
    return engine::Color::white;
}

engine::Color GizmoShow::InnerColorOf(SpwanGizmoType type) {
    // Lighter than the outer ring so the centre reads as a dot.
    engine::Color c = OuterColorOf(type);
    // Goes halfway to white on each channel: yellow (1, 0.92, 0.02) becomes (1, 0.96, 0.51), and
    // white stays white.
    return engine::Color(0.5f + c.r * 0.5f, 0.5f + c.g * 0.5f, 0.5f + c.b * 0.5f, 1.0f);
}

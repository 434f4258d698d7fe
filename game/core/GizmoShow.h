#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"

enum class SpwanGizmoType {
    None = 0,
    Player = 1,
    CameraPos = 2,
    Pistol = 3,
    Rifle = 4,
    Enemy = 5,
    Boss = 6,
    Civilian = 7,
    MovePointsPlayer = 8,
    MovePointsEnemy = 9,
    MovePointsCivilian = 10,
    EnemyCoverPoint = 11,
    MovePointsCamera = 12,
    EnemyMissFirePoints = 13,
    Explosive = 14,
    Chest = 15,
};

// Authoring marker on level objects; only the level viewer draws it.
class GizmoShow : public engine::MonoBehaviour {
public:
    SpwanGizmoType SpwanType = SpwanGizmoType::None;
    float ShowSize = 0.5f;
    bool CheckForwardLine = false;
    bool CheckBackwardLine = false;
    engine::Color ShowColorIn = engine::Color::white;
    engine::Color ShowColorOut = engine::Color::white;

    // The outer colour is fixed by the kind of marker; it overrides ShowColorOut.
    static engine::Color OuterColorOf(SpwanGizmoType type);
    static engine::Color InnerColorOf(SpwanGizmoType type);
};

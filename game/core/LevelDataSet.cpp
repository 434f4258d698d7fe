/*
 * Switches off the listed objects when the level data starts, skipping empty references.
 */
#include "game/core/LevelDataSet.h"

#include "engine/core/GameObject.h"

void LevelDataSet::Start() {
    for (auto& ref : ObjectsToTurnOffOnStart)
        if (ref) ref->SetActive(false);
}

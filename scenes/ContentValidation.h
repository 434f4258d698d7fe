#pragma once

#include "engine/content/ContentError.h"

namespace scenes {

// Registers a validator for every kind of game content with `sniper content check`.
void RegisterContentValidators();
// Checks what only the whole content can tell: references between files (missions to maps,
// shop items to records). Run after the per-file checks passed.
void CheckContentReferences(engine::content::ContentErrors& errors);

}  // namespace scenes

#pragma once

#include "engine/content/ContentError.h"

namespace scenes {

// Loads the content folder as the game does when it starts (GameContent::Load: every file,
// the references between files, the interface layouts) and records every problem. This is the
// one check `sniper content check` runs, so the check and the game cannot disagree.
void CheckGameContent(engine::content::ContentErrors& errors);

}  // namespace scenes

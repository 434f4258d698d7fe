#pragma once

#include "engine/content/ContentError.h"

namespace scenes {

// Loads the content folder as the game does when it starts (GameContent::Load: every file,
// the references between files, the interface layouts) and records every problem. This is the
// one check `sniper content check` runs, so the check and the game cannot disagree.
void CheckGameContent(engine::content::ContentErrors& errors);
// Builds every scene of the game (every authored map too) in a world of its own, on a store in
// memory, and records what each builder looked up and did not find: a widget a layout lacks, a
// clip, a controller. Run after CheckGameContent loaded the content without errors.
void CheckSceneBuilds(engine::content::ContentErrors& errors);

}  // namespace scenes

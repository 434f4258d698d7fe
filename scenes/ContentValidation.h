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
// Everything `sniper content check` finds in the content folder: CheckGameContent, then, when
// that passed, CheckSceneBuilds.
void CheckContent(engine::content::ContentErrors& errors);

// How every start of the game loads its content (play, auto, run, replay, the window, ui lint):
// as CheckContent does, so the game refuses at its start whatever the check refuses, including
// what only building a scene finds, instead of stopping on reaching that scene. Building every
// scene is most of the check's cost, so a pass is remembered in the cache folder under a
// fingerprint of every byte of the content folder and of this program: a start on the same
// content with the same program only loads it. False with the errors recorded when the game
// must not start.
bool LoadCheckedContent(engine::content::ContentErrors& errors);

}  // namespace scenes

/*
 * Builds a pool of switched-off sound objects at Start, one for each clip whose object could be
 * instantiated, and turns on the next one at each CreateRunnerSound call. Without a prefab the
 * pool stays empty and the calls do nothing.
 */
#include "game/ai/CharacterAnimRunSoundHelper.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/AutoDisablerOrDestroyer.h"

void CharacterAnimRunSoundHelper::Start() {
    RunnerSoundsList.clear();
    IndexOfPool = 0;
    if (!AudioSourcePrefab) return;
    for (size_t i = 0; i < RunnerSounds.size(); ++i) {
        engine::GameObject* go = Instantiate(AudioSourcePrefab, transform());
        if (go == nullptr) continue;
        go->name = "Player Run Sound (" + std::to_string(i) + ")";
        if (auto* source = go->GetComponent<engine::AudioSource>()) source->clip = RunnerSounds[i];
        if (auto* off = go->GetComponent<AutoDisablerOrDestroyer>()) {
            // The pool needs the object again, so it is switched off, not destroyed, once its
            // clip's length has passed.
            off->IsToDestroy = false;
            off->DelayToCheck = RunnerSounds[i] ? RunnerSounds[i]->length : 0.1f;
        }
        go->SetActive(false);
        RunnerSoundsList.emplace_back(go);
    }
}

void CharacterAnimRunSoundHelper::CreateRunnerSound() {
    if (RunnerSoundsList.empty()) return;
    if (IndexOfPool >= static_cast<int>(RunnerSoundsList.size())) IndexOfPool = 0;
    if (engine::GameObject* go = RunnerSoundsList[static_cast<size_t>(IndexOfPool)].get())
        go->SetActive(true);
    // With 3 entries the index runs 0, 1, 2, 0.
    IndexOfPool = (IndexOfPool + 1) % static_cast<int>(RunnerSoundsList.size());
}

/*
 * Static front for the current world's registered scene entries and loaded scenes. The calls reach
 * the world through W(), so a world must exist before any of them is used, registration included.
 * Loading is two steps: find the entry by index or name, then hand it to the world as a request;
 * an unknown scene is logged and requests nothing.
 */
#include "engine/core/SceneManager.h"

#include <cassert>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

namespace {
World& W() {
    World* w = World::current();
    assert(w != nullptr && "SceneManager used outside a World");
    return *w;
}
}  // namespace

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    W().RegisterScene(buildIndex, std::move(name), std::move(builder));
}

int SceneManager::sceneCountInBuildSettings() {
    return W().sceneCountInBuildSettings();
}

// An unknown index gives an empty view. Otherwise the view points at the entry's own name, so copy
// it if it must outlive the entry.
std::string_view SceneManager::NameOfBuildIndex(int buildIndex) {
    const auto* e = W().FindSceneEntry(buildIndex);
    return e ? std::string_view(e->name) : std::string_view{};
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto* e = W().FindSceneEntry(buildIndex);
    if (e == nullptr) {
        Debug::LogError("[Scene] no scene with build index ", buildIndex);
        return;
    }
    W().RequestSceneLoad(*e, mode);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const auto* e = W().FindSceneEntry(name);
    if (e == nullptr) {
        Debug::LogError("[Scene] no scene named '", name, "' in the build");
        return;
    }
    W().RequestSceneLoad(*e, mode);
}

Scene* SceneManager::GetActiveScene() {
    return W().activeScene();
}
bool SceneManager::SetActiveScene(Scene* scene) {
    return W().SetActiveScene(scene);
}
int SceneManager::sceneCount() {
    return static_cast<int>(W().loadedScenes().size());
}

// Valid indices run from 0 to sceneCount() - 1; others give null. The world keeps ownership of the
// scene returned.
Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = W().loadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    // If several loaded scenes share a name, the first in the list wins.
    for (const auto& s : W().loadedScenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (const auto& s : W().loadedScenes())
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

// Returns the world's own event, so handlers added through it belong to the world that is current
// at the call.
Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    return W().sceneLoaded;
}
Event<Scene*>& SceneManager::sceneUnloaded() {
    return W().sceneUnloaded;
}

}  // namespace engine

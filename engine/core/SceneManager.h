#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// Scene loading by build index or name. Requests take effect at the end of the frame in which
// they are made; a single load replaces every loaded scene except the one that survives loads.
class SceneManager {
public:
    // Creates the scene's objects; runs inside a build, so Awake and OnEnable follow only
    // after every object of the scene exists and is wired.
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(int buildIndex, std::string name, Builder builder);
    static int sceneCountInBuildSettings();
    static std::string_view NameOfBuildIndex(int buildIndex);

    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();  // loaded scenes, not counting the one that survives loads
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name, its build index and the objects created in it. Owned by the world;
// a pointer to it is valid until the scene is unloaded.
class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

private:
    friend class World;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

// A scene is built from code that looks up widgets, clips and controllers by name in content
// files. A lookup that finds nothing is a content fault: the scene would run half-wired. Every
// such failure is recorded here while a scene builds, and the scene registry turns any of them
// into a failed load that names the file and the path.
namespace scenes {

class SceneWiring {
public:
    // Records a failed lookup: `file` is the content file, `path` what was looked up in it.
    static void Fail(std::string file, std::string path, std::string reason);
    static void Fail(const engine::content::ContentErrors& errors);

    // Collects the failures of one build (the registry brackets every builder with these).
    static void BeginBuild();
    static engine::content::ContentErrors EndBuild();

    // While set, a scene whose build failed adds its failures here (each once) instead of
    // ending the run: `sniper content check` builds every scene this way.
    static void CollectInto(engine::content::ContentErrors* errors);
    static engine::content::ContentErrors* collector();
};

// A widget tree a scene builder loads and looks widgets up in. It reads like engine::UiLayout,
// but a layout that did not load, and every lookup that found nothing, fail the scene's load;
// lookups of widgets a layout may leave out say so with the Optional forms.
class SceneLayout {
public:
    static SceneLayout Load(const std::string& file);

    SceneLayout(SceneLayout&& other) noexcept;
    SceneLayout(const SceneLayout&) = delete;
    SceneLayout& operator=(const SceneLayout&) = delete;
    SceneLayout& operator=(SceneLayout&&) = delete;
    // Hands the failures to the scene's load.
    ~SceneLayout();

    engine::GameObject* root() const { return layout_.root(); }
    bool ok() const { return layout_.ok(); }
    const std::string& file() const { return layout_.file(); }
    std::string errorMessage() const { return layout_.errorMessage(); }

    // The object at a path below the root; a missing object fails the load.
    engine::GameObject* FindGameObject(std::string_view path) {
        return layout_.FindGameObject(path);
    }
    // The component of type T at a path; a missing object or component fails the load.
    template <class T>
    T* Find(std::string_view path) {
        return layout_.Find<T>(path);
    }

    // The same for widgets the layout may leave out: null when absent, never a failure.
    engine::GameObject* OptionalGameObject(std::string_view path) const;
    template <class T>
    T* FindOptional(std::string_view path) const {
        engine::GameObject* go = OptionalGameObject(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

private:
    explicit SceneLayout(engine::UiLayout layout) : layout_(std::move(layout)) {}

    engine::UiLayout layout_;
    bool reported_ = false;
};

}  // namespace scenes

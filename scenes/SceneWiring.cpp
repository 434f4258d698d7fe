/*
 * Gathers the failed lookups of one scene build in a single shared record. BeginBuild opens it,
 * Fail adds to it, and EndBuild closes it and hands the errors over. A SceneLayout reports its own
 * failures from its destructor, so it must be destroyed before EndBuild for them to count towards
 * that build.
 */
#include "scenes/SceneWiring.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace scenes {

namespace {
struct Build {
    bool active = false;
    engine::content::ContentErrors errors;
    engine::content::ContentErrors* collector = nullptr;
};
Build& Current() {
    static Build build;
    return build;
}
}  // namespace

void SceneWiring::Fail(std::string file, std::string path, std::string reason) {
    Build& b = Current();
    if (b.active) {
        b.errors.Add(std::move(file), std::move(path), std::move(reason));
        return;
    }
    // Outside a registered scene build (a builder called directly) there is no load to fail.
    engine::Debug::LogError("[Scene] ", file, ": ", path, ": ", reason);
}

void SceneWiring::Fail(const engine::content::ContentErrors& errors) {
    for (const auto& e : errors.all())
        Fail(e.file, e.path, e.reason);
}

void SceneWiring::BeginBuild() {
    Current().active = true;
    // Errors start empty for each build, while the collector stays set from one build to the next.
    Current().errors = {};
}

engine::content::ContentErrors SceneWiring::EndBuild() {
    Build& b = Current();
    b.active = false;
    return std::exchange(b.errors, {});
}

void SceneWiring::CollectInto(engine::content::ContentErrors* errors) {
    Current().collector = errors;
}

engine::content::ContentErrors* SceneWiring::collector() {
    return Current().collector;
}

SceneLayout SceneLayout::Load(const std::string& file) {
    return SceneLayout(engine::UiLayout::Load(file));
}

SceneLayout::SceneLayout(SceneLayout&& other) noexcept
    : layout_(std::move(other.layout_)), reported_(other.reported_) {
    // The moved-from layout is marked as reported, so its destructor adds nothing and only the new
    // owner passes the failures on.
    other.reported_ = true;
}

SceneLayout::~SceneLayout() {
    if (reported_) return;
    reported_ = true;
    SceneWiring::Fail(layout_.errors());
}

// Searches the transforms directly instead of through layout_.FindGameObject, so a miss is not
// recorded as a failure.
engine::GameObject* SceneLayout::OptionalGameObject(std::string_view path) const {
    engine::GameObject* r = layout_.root();
    if (r == nullptr) return nullptr;  // the failed load is reported already
    if (path.empty()) return r;
    engine::Transform* t = r->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace scenes

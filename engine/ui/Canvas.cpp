/*
 * Decides which enabled canvas governs an object by walking up its parents, and fits a root
 * canvas's rectangle to the screen. Enabling registers the canvas with the UiSystem, which hands
 * back its order number, and then syncs a root straight away; disabling or destroying it
 * unregisters. A sync stores the scale it used in appliedScale_, and nested canvases read that
 * value through their root, so it is as fresh as the root's last sync.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeCast.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas* Canvas::Create(std::string name, int order, Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>(std::move(name), parent);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
}

Canvas::~Canvas() {
    if (system_ != nullptr) system_->UnregisterCanvas_(this);
}

RectTransform* Canvas::rectTransform() const {
    return TypeCast<RectTransform>(transform());
}

// The walk starts at the object itself, so a caller looking for an enclosing canvas must pass the
// parent's object. Disabled canvases are passed over and the walk goes on above them.
Canvas* Canvas::FindFor(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t != nullptr; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    return p == nullptr || FindFor(p->gameObject()) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    // A canvas that is not a root has a parent with an enabled canvas at or above it, so neither
    // step here can yield null.
    while (!c->isRootCanvas())
        c = FindFor(c->transform()->parent()->gameObject());
    return const_cast<Canvas*>(c);
}

float Canvas::effectiveScaleFactor() const {
    return rootCanvas()->appliedScale_;
}

// With a root at 5, a nested canvas overriding to 20 and a plain canvas inside that, the innermost
// one gets 20.
int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return FindFor(transform()->parent()->gameObject())->effectiveSortingOrder();
}

void Canvas::InternalEnable() {
    if (rectTransform() == nullptr) {
        Debug::LogError(
            "[UI] canvas on '", name(),
            "' needs a layout rectangle: create it with GameObject::Create<RectTransform>");
        return;
    }
    if (UiSystem* s = UiSystem::Get()) {
        system_ = s;
        order_ = s->RegisterCanvas_(this);
    }
    if (isRootCanvas()) SyncWithScreen_();
}

void Canvas::InternalDisable() {
    if (system_ != nullptr) system_->UnregisterCanvas_(this);
    // Cleared so that the destructor does not unregister a second time.
    system_ = nullptr;
}

void Canvas::SyncWithScreen_() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || renderMode == RenderMode::WorldSpace) return;
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    // The scale divides the screen size below, so a zero or negative factor falls back to 1.
    float scale = scaleFactor > 0 ? scaleFactor : 1.0f;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        scale = scaler->ComputeScaleFactor(w, h);
    appliedScale_ = scale;
    // Only write what differs: every write bumps transform versions that other systems watch.
    if (rt->anchorMin().x != 0 || rt->anchorMin().y != 0 || rt->anchorMax().x != 0 ||
        rt->anchorMax().y != 0)
        rt->SetAnchors(Vector2::zero, Vector2::zero);
    rt->SetPivot(Vector2(0.5f, 0.5f));
    const Vector3 s = rt->localScale();
    if (s.x != scale || s.y != scale || s.z != scale)
        rt->SetLocalScale(Vector3(scale, scale, scale));
    if (!(rt->localRotation() == Quaternion::identity)) rt->SetLocalRotation(Quaternion::identity);
    // A 1920x1080 screen at scale 2 gives a size of 960x540, which the local scale brings back to
    // 1920x1080.
    rt->SetSizeDelta(Vector2(w / scale, h / scale));
    const Vector3 p = rt->position();
    if (std::fabs(p.x - w * 0.5f) > 1e-4f || std::fabs(p.y - h * 0.5f) > 1e-4f ||
        std::fabs(p.z) > 1e-4f)
        rt->SetPosition(Vector3(w * 0.5f, h * 0.5f, 0));
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* s = UiSystem::Get()) s->Refresh();
}

}  // namespace engine

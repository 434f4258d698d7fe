/*
 * Holds plain lists of the registered canvases, layout groups and size fitters and does its work
 * by walking them. Refresh fits the root canvases to the screen and then rebuilds layouts.
 * Raycasts and the draw list share one walk, ForEachNode: SortedRoots gives the canvas order,
 * InitialState_ seeds the clip and group state from above each canvas, and ScanNode reads each
 * object on the way down. That shared walk is what keeps hit order and draw order the same. Sorted
 * roots and layout jobs live in member vectors that are refilled on each use, so their contents
 * last only until the next call.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/TypeCast.h"
#include "engine/core/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

namespace {

template <class T>
void EraseValue(std::vector<T*>& v, T* p) {
    // A pointer that is not in the list is ignored, so unregistering twice does nothing.
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

// Rectangles that do not overlap give a zero-size one, not a negative one: x ranges 0..10 and
// 20..30 give xmin 20 and xmax max(20, 10) = 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const float xmin = std::max(a.xMin(), b.xMin());
    const float ymin = std::max(a.yMin(), b.yMin());
    const float xmax = std::min(a.xMax(), b.xMax());
    const float ymax = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(xmin, ymin, std::max(xmin, xmax), std::max(ymin, ymax));
}

// Number of ancestors, so a transform without a parent has depth 0.
int DepthOf(const Transform* t) {
    int d = 0;
    for (; t->parent() != nullptr; t = t->parent())
        ++d;
    return d;
}

}  // namespace

UiSystem* UiSystem::Get() {
    World* w = World::current();
    return w ? w->GetOrAddSystem<UiSystem>() : nullptr;
}

// Registering again keeps the single list entry but still hands out a fresh, higher order number.
uint64_t UiSystem::RegisterCanvas_(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    return nextCanvasOrder_++;
}
void UiSystem::UnregisterCanvas_(Canvas* c) {
    EraseValue(canvases_, c);
    // The last sorted list may still hold the pointer, so it is dropped there as well.
    EraseValue(sortedRoots_, c);
}
void UiSystem::RegisterLayoutGroup_(LayoutGroup* g) {
    if (std::find(groups_.begin(), groups_.end(), g) == groups_.end()) groups_.push_back(g);
}
void UiSystem::UnregisterLayoutGroup_(LayoutGroup* g) {
    EraseValue(groups_, g);
}
void UiSystem::RegisterSizeFitter_(ContentSizeFitter* f) {
    if (std::find(fitters_.begin(), fitters_.end(), f) == fitters_.end()) fitters_.push_back(f);
}
void UiSystem::UnregisterSizeFitter_(ContentSizeFitter* f) {
    EraseValue(fitters_, f);
}

// The first component of each kind wins.
UiSystem::NodeParts UiSystem::ScanNode(const GameObject* go) {
    NodeParts p;
    const auto& comps = go->components();
    // The first component is always the transform.
    for (size_t i = 1; i < comps.size(); ++i) {
        auto* ui = dynamic_cast<UIBehaviour*>(comps[i].get());
        if (ui == nullptr) continue;
        const uint32_t flags = ui->uiFlags_();
        if (flags == 0) continue;
        // Taken before the enabled test below, so callers have to check isActiveAndEnabled on the
        // graphic themselves.
        if ((flags & UIBehaviour::kGraphic) && p.graphic == nullptr)
            p.graphic = static_cast<Graphic*>(ui);
        if (!ui->isActiveAndEnabled()) continue;
        if ((flags & UIBehaviour::kCanvas) && p.canvas == nullptr)
            p.canvas = static_cast<Canvas*>(ui);
        if ((flags & UIBehaviour::kSelectable) && p.selectable == nullptr)
            p.selectable = static_cast<Selectable*>(ui);
        if (flags & UIBehaviour::kCanvasGroup) p.group = true;
        if (flags & UIBehaviour::kMask) {
            p.mask = true;
            // Other components can carry the mask flag without being a Mask; for those the cast
            // gives null and the graphic stays shown.
            if (auto* m = dynamic_cast<Mask*>(ui); m && !m->showMaskGraphic)
                p.showMaskGraphic = false;
        }
    }
    return p;
}

// Rebuilt on every call into one shared vector, so a returned reference sees the next call's
// contents.
const std::vector<Canvas*>& UiSystem::SortedRoots() {
    sortedRoots_.clear();
    for (Canvas* c : canvases_)
        if (c->renderMode != RenderMode::WorldSpace && c->isSortingRoot() && c->rectTransform())
            sortedRoots_.push_back(c);
    // The order is total (registration breaks ties), so an in-place sort gives the stable
    // order without stable_sort's per-call buffer.
    std::sort(sortedRoots_.begin(), sortedRoots_.end(), [](const Canvas* a, const Canvas* b) {
        const int sa = a->effectiveSortingOrder(), sb = b->effectiveSortingOrder();
        if (sa != sb) return sa < sb;
        return a->registrationOrder_() < b->registrationOrder_();
    });
    return sortedRoots_;
}

// State from the ancestors only. The canvas object's own group and mask are left to VisitNode_,
// which would otherwise apply them twice.
UiSystem::NodeState UiSystem::InitialState_(const Canvas* root) const {
    NodeState s;
    s.sortingOrder = root->effectiveSortingOrder();
    if (const Transform* p = root->transform()->parent()) {
        s.group = CanvasGroup::Effective(p->gameObject());
        // Masks above a nested canvas that sorts on its own still clip it.
        const GameObject* chain[128];
        int n = 0;
        for (const Transform* t = p; t != nullptr && n < 128; t = t->parent())
            chain[n++] = t->gameObject();
        // The chain was collected from the parent upwards, so it is read backwards to apply the
        // outermost mask first. Only the nearest 128 ancestors are considered.
        for (int i = n - 1; i >= 0; --i)
            if (ScanNode(chain[i]).mask) ApplyMask_(chain[i], s);
    }
    return s;
}

// The first mask sets the clip and later ones intersect with it, so going down the tree the clip
// can only shrink. VisitNode_ calls this after visiting the object, which is why a mask clips its
// children and not its own graphic.
void UiSystem::ApplyMask_(const GameObject* go, NodeState& state) {
    auto* rt = TypeCast<const RectTransform>(go->transform());
    if (rt == nullptr) return;
    const Rect r = rt->GetScreenRect();
    state.clip = state.hasClip ? Intersect(state.clip, r) : r;
    state.hasClip = true;
}

template <class F>
void UiSystem::ForEachHit_(Vector2 point, F&& hit) {
    int depth = 0;
    ForEachNode([&](GameObject* go, const NodeState& st, const NodeParts& parts, Canvas*) {
        // Every rejection here returns true, because an object that is not hit can still have
        // children that are.
        if (!st.group.blocksRaycasts) return true;  // a child group may ignore its parents
        if (st.hasClip && !st.clip.Contains(point)) return true;
        Graphic* g = parts.graphic;
        if (g == nullptr || !g->raycastTarget || !g->isActiveAndEnabled()) return true;
        auto* rt = TypeCast<const RectTransform>(go->transform());
        if (rt == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(rt, point))
            return true;
        RaycastResult r;
        r.gameObject = go;
        r.graphic = g;
        r.sortingOrder = st.sortingOrder;
        // Counts hits, not visited objects, and runs on across canvases: the bottom hit gets 0,
        // the next one 1.
        r.depth = depth++;
        r.screenPosition = point;
        hit(r);
        return true;
    });
}

void UiSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& out) {
    out.clear();
    ForEachHit_(point, [&](const RaycastResult& r) { out.push_back(r); });
    // Hits arrive bottom first; callers are promised the top-most first.
    std::reverse(out.begin(), out.end());
}

RaycastResult UiSystem::Raycast(Vector2 point) {
    RaycastResult top;
    // Later in draw order is on top, so the last hit wins.
    ForEachHit_(point, [&](const RaycastResult& r) { top = r; });
    return top;
}

void UiSystem::BuildDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    ForEachNode([&](GameObject* go, const NodeState& st, const NodeParts& parts, Canvas*) {
        // The tint goes first: a selectable's target graphic is on it or below it.
        if (parts.selectable != nullptr) parts.selectable->UpdateTint_(st.group.interactable);
        Graphic* g = parts.graphic;
        // A mask with a hidden graphic adds no item, but its children are still walked and
        // clipped.
        if (g == nullptr || !g->isActiveAndEnabled() || !parts.showMaskGraphic) return true;
        auto* rt = TypeCast<const RectTransform>(go->transform());
        if (rt == nullptr) return true;
        UiDrawItem item;
        item.graphic = g;
        item.gameObject = go;
        rt->GetWorldCorners(item.corners);
        item.color = g->renderColor(st.group.alpha);
        // Nothing is culled here: a graphic wholly outside its clip is still listed, with the clip
        // passed along for the drawing side.
        item.hasClip = st.hasClip;
        item.clip = st.clip;
        item.sortingOrder = st.sortingOrder;
        out.push_back(item);
        return true;
    });
}

void UiSystem::RebuildLayouts(const RectTransform* under) {
    // The component pointers are stored as void, and `kind` alone says which type to cast back to,
    // so the two must be set together.
    jobs_.clear();
    for (ContentSizeFitter* f : fitters_)
        if (under == nullptr || f->transform()->IsChildOf(under))
            jobs_.push_back(LayoutJob{DepthOf(f->transform()), 0, f});
    for (LayoutGroup* g : groups_)
        if (under == nullptr || g->transform()->IsChildOf(under))
            jobs_.push_back(LayoutJob{DepthOf(g->transform()), 1, g});
    if (jobs_.empty()) return;
    // Sizes flow up (a fitter reads its children), placement flows down (a group that sizes its
    // children changes what their own groups have to place): deepest first, then groups again
    // from the top.
    std::stable_sort(jobs_.begin(), jobs_.end(), [](const LayoutJob& a, const LayoutJob& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.kind < b.kind;
    });
    for (const LayoutJob& j : jobs_) {
        if (j.kind == 0) {
            static_cast<ContentSizeFitter*>(j.component)->SetLayout();
        } else {
            static_cast<LayoutGroup*>(j.component)->SetLayout();
        }
    }
    // Fitters are not run again, so their sizes come from the first pass.
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
        if (it->kind == 1) static_cast<LayoutGroup*>(it->component)->SetLayout();
}

void UiSystem::Refresh() {
    // Canvases come before layouts so that groups and fitters work from the current screen size.
    // The size is read again on each turn, so the loop stays valid if the list grows meanwhile.
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i]->isRootCanvas()) canvases_[i]->SyncWithScreen_();
    RebuildLayouts(nullptr);
}

// A null rect rebuilds every layout, and without a current world nothing happens.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (UiSystem* s = UiSystem::Get()) s->RebuildLayouts(rect);
}

}  // namespace engine

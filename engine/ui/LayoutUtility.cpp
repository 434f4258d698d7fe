/*
 * Answers what size an object wants by trying sources in order, the first that applies winning. A
 * LayoutGroup asked here measures its controlled children through these same functions, so one
 * query can walk a whole tree of nested groups. Disabled components are passed over as if absent.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

const LayoutElement* ElementOf(const GameObject* go) {
    auto* e = go->GetComponent<LayoutElement>();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const GameObject* go) {
    auto* g = go->GetComponent<LayoutGroup>();
    return g && g->isActiveAndEnabled() ? g : nullptr;
}

float ContentPreferred(const GameObject* go, int axis) {
    if (auto* t = go->GetComponent<Text>(); t && t->isActiveAndEnabled())
        return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    if (auto* i = go->GetComponent<Image>(); i && i->isActiveAndEnabled() && i->sprite) {
        // A zero or negative density falls back to 100, which avoids dividing by zero; 64 pixels
        // at 50 per unit give 128. An enabled Text has already taken precedence over the image.
        const float ppu = i->sprite.pixelsPerUnit() > 0 ? i->sprite.pixelsPerUnit() : 100.0f;
        return i->sprite.size()[axis] * 100.0f / ppu;
    }
    return 0.0f;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    if (rect == nullptr) return 0.0f;
    const GameObject* go = rect->gameObject();
    if (auto* e = ElementOf(go)) {
        const float v = axis == 0 ? e->minWidth : e->minHeight;
        // Zero counts as set and ends the search; only a negative value falls through to the
        // group. Content gives no minimum, so without either source the result is 0.
        if (v >= 0) return v;
    }
    if (auto* g = GroupOf(go)) return g->GetMinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (rect == nullptr) return 0.0f;
    const GameObject* go = rect->gameObject();
    // The minimum is a floor for whichever source answers: a preferred width of 30 with a minimum
    // of 50 yields 50.
    const float min = GetMinSize(rect, axis);
    if (auto* e = ElementOf(go)) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return std::max(min, v);
    }
    if (auto* g = GroupOf(go)) return std::max(min, g->GetPreferredSize(axis));
    return std::max(min, ContentPreferred(go, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    if (rect == nullptr) return 0.0f;
    const GameObject* go = rect->gameObject();
    if (auto* e = ElementOf(go)) {
        const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (auto* g = GroupOf(go)) return g->GetFlexibleSize(axis);
    return 0.0f;
}

}  // namespace engine

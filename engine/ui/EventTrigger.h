#pragma once

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Pointer events of its object as listener lists, for scene builders that wire handlers without
// a component of their own (edge zones, spin areas). Like any drag handler it keeps drags from
// reaching a scroll view above it.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    UIEvent<PointerEventData&> onPointerEnter;
    UIEvent<PointerEventData&> onPointerExit;
    UIEvent<PointerEventData&> onPointerDown;
    UIEvent<PointerEventData&> onPointerUp;
    UIEvent<PointerEventData&> onPointerClick;
    UIEvent<PointerEventData&> onBeginDrag;
    UIEvent<PointerEventData&> onDrag;
    UIEvent<PointerEventData&> onEndDrag;

    void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace engine

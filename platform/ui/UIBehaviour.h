#pragma once
// Base of interface components, with the pointer hooks the event system calls. Pointer events reach the
// nearest object (the hit element or an ancestor) holding a component that receives them (a PointerHandler);
// every such component of that object gets the event.
#include "platform/scene/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class RectTransform;

class UIBehaviour : public Component {
public:
    // The element's rectangle; null when the object has none yet (the UI system adds one to every object
    // under a canvas).
    RectTransform* rectTransform() const;

    virtual bool ReceivesPointerEvents() const { return false; }
    virtual void OnPointerEnter(const PointerEvent& e) {}
    virtual void OnPointerExit(const PointerEvent& e) {}
    virtual void OnPointerDown(const PointerEvent& e) {}
    virtual void OnPointerUp(const PointerEvent& e) {}
    virtual void OnPointerClick(const PointerEvent& e) {}

    // Drags go to the nearest object above the pressed element whose handler takes them (scroll views,
    // sliders); a press that turns into such a drag gives no click.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent& e) {}
    virtual void OnDrag(const PointerEvent& e) {}
    virtual void OnEndDrag(const PointerEvent& e) {}

    // Called on enabled interface components of active objects when layout is rebuilt, parents before
    // children: layout groups place their children here, scroll views their pages.
    virtual void ApplyLayout() {}

    // Called on enabled interface components of a visible object as its canvas draws it, before its
    // graphics: state-dependent looks (button tints, slider fills) are refreshed here.
    virtual void OnBeforeDraw() {}

    // Keyboard focus (text fields): a press on another element takes it away.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

// Base for components that take pointer events: buttons, move pads, scroll views, game handlers.
class PointerHandler : public UIBehaviour {
public:
    bool ReceivesPointerEvents() const override { return true; }
};

} // namespace platform

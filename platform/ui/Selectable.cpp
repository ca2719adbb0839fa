/*
 * Tracks which pointers hover over and press a control, and tints its graphic to match. The
 * pointer handlers only update two sets of pointer ids; OnBeforeDraw turns them into a colour, so
 * changes to interactability show up without an event.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

void ColorBlock::VisitFields(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && enabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// The same pointer has to be pressing and hovering: sliding off while held ends the pressed look,
// sliding back restores it, and a second pointer's hover does not count.
bool Selectable::IsPressed() const {
    for (int id : m_pressedBy)
        if (m_hoveredBy.count(id))
            return true;
    return false;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get())
        return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerEnter(const PointerEvent& e) {
    m_hoveredBy.insert(e.pointerId);
}
void Selectable::OnPointerExit(const PointerEvent& e) {
    m_hoveredBy.erase(e.pointerId);
}
void Selectable::OnPointerDown(const PointerEvent& e) {
    m_pressedBy.insert(e.pointerId);
}
void Selectable::OnPointerUp(const PointerEvent& e) {
    m_pressedBy.erase(e.pointerId);
}

void Selectable::OnBeforeDraw() {
    Graphic* g = TargetGraphic();
    if (!g)
        return;
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted.
    if (!IsInteractable())
        g->stateTint = colors.disabledColor;
    else if (IsPressed())
        g->stateTint = colors.pressedColor;
    else if (!m_hoveredBy.empty())
        g->stateTint = colors.highlightedColor;
    else
        g->stateTint = colors.normalColor;
}

// Ids left in the sets would make the control look pressed or hovered once it is enabled again.
void Selectable::OnDisable() {
    m_pressedBy.clear();
    m_hoveredBy.clear();
    if (Graphic* g = TargetGraphic())
        g->stateTint = colors.normalColor;
}

void Selectable::VisitFields(FieldVisitor& v) {
    PointerHandler::VisitFields(v);
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("colors", colors);
}

} // namespace platform

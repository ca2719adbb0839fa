/*
 * Routes both pointer clicks and direct calls through one interactable check before raising
 * onClick, whose bindings are visited as a field.
 */
#include "platform/ui/Button.h"

#include "platform/template/FieldVisitor.h"

namespace platform {

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& e) {
    Press();
}

void Button::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("onClick", onClick.bindings);
}

} // namespace platform

#pragma once
// A pressable button: a click released over it (see the event system's touch rules) raises onClick while
// it is interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button final : public Selectable {
public:
    UiEvent<> onClick;

    // Raises onClick when interactable (a click, or code acting as one).
    void Press();
    void OnPointerClick(const PointerEvent& e) override;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace platform

#pragma once
// Base of the widgets a player presses (buttons, toggles, sliders, text fields): the interactable flag, the
// state tints applied to the target graphic, and the pressed state kept from the pointer events.
#include <set>

#include "platform/ui/Graphic.h"

namespace platform {

// Tints multiplied into the target graphic by state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    void VisitFields(FieldVisitor& v);
};

class Selectable : public PointerHandler {
public:
    // Off: no clicks or value changes and the disabled tint; the widget still blocks pointers.
    bool interactable = true;
    // Null: the graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // The flag, the component being enabled and every canvas group above allowing interaction.
    bool IsInteractable() const;
    // Held by a pointer that is still over it.
    bool IsPressed() const;
    Graphic* TargetGraphic() const;

    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnBeforeDraw() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::set<int> m_pressedBy;
    std::set<int> m_hoveredBy;
};

} // namespace platform

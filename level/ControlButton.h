#pragma once
// An on-screen control of the HUD's control panel (left, right, jump, fight, dash). It reports a finger or
// the pressed mouse with the interface's touch rules: entering when a press lands on it or slides onto it,
// leaving when the press slides off or lets go, a click when let go over it, and a hold when a press stays
// down for holdTime seconds of real time (a hold ends when the press lets go and gives no click). A
// hovering mouse presses nothing. Each event calls the methods bound to it in the layout.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class ControlButton final : public platform::Selectable {
public:
    // Seconds of real time a press stays down before it counts as a hold.
    float holdTime = 0.25f;

    platform::UiEvent<platform::PointerEvent> onPointerEnter;
    platform::UiEvent<platform::PointerEvent> onPointerExit;
    platform::UiEvent<platform::PointerEvent> onClick;
    platform::UiEvent<platform::PointerEvent> onHoldStart;
    platform::UiEvent<platform::PointerEvent> onHoldEnd;

    bool isHolding() const { return m_holding; }

    void OnPointerEnter(const platform::PointerEvent& e) override;
    void OnPointerExit(const platform::PointerEvent& e) override;
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    void OnPointerClick(const platform::PointerEvent& e) override;
    void Update(float dt) override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    int m_pressPointer = -1; // the pointer whose press may become a hold; -1 when none
    platform::PointerEvent m_pressEvent;
    double m_pressTime = 0; // unscaled seconds
    bool m_holding = false;
    bool m_clickSpent = false; // the press that held gives no click
};

/*
 * Turns pointer callbacks into the control's enter, exit, click and hold events. One pointer at a
 * time owns the press: OnPointerDown records it, Update turns it into a hold once holdTime has
 * passed, and OnPointerUp releases it. Ending a hold marks the click as spent, so OnPointerUp has
 * to come before OnPointerClick for that click to be swallowed.
 */
#include "level/ControlButton.h"

#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"

using platform::PointerEvent;

void ControlButton::OnPointerEnter(const PointerEvent& e) {
    Selectable::OnPointerEnter(e);
    if (IsInteractable())
        onPointerEnter.Invoke(e);
}

void ControlButton::OnPointerExit(const PointerEvent& e) {
    Selectable::OnPointerExit(e);
    // Always reported, so a control is never left held when it became non-interactable meanwhile.
    onPointerExit.Invoke(e);
}

void ControlButton::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // A second finger neither takes over nor restarts the press being timed.
    if (m_pressPointer >= 0)
        return;
    m_pressPointer = e.pointerId;
    m_pressEvent = e;
    m_pressTime = platform::Time::unscaledTime();
    // Clears a mark left by a hold that was let go off the button, where no click came to use it
    // up.
    m_clickSpent = false;
}

void ControlButton::OnPointerUp(const PointerEvent& e) {
    Selectable::OnPointerUp(e);
    if (e.pointerId != m_pressPointer)
        return;
    m_pressPointer = -1;
    if (m_holding) {
        m_holding = false;
        m_clickSpent = true;
        onHoldEnd.Invoke(e);
    }
}

void ControlButton::OnPointerClick(const PointerEvent& e) {
    if (m_clickSpent) {
        m_clickSpent = false;
        return;
    }
    if (IsInteractable())
        onClick.Invoke(e);
}

void ControlButton::Update(float) {
    if (m_pressPointer < 0 || m_holding || !IsInteractable())
        return;
    // With holdTime 0.25, a press at 10.0 becomes a hold on the first update at 10.25 or later.
    if (platform::Time::unscaledTime() - m_pressTime >= double(holdTime)) {
        m_holding = true;
        onHoldStart.Invoke(m_pressEvent);
    }
}

void ControlButton::OnDisable() {
    Selectable::OnDisable();
    m_pressPointer = -1;
    m_holding = false;
    m_clickSpent = false;
}

void ControlButton::VisitFields(platform::FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("holdTime", holdTime);
    v.Field("onPointerEnter", onPointerEnter.bindings);
    v.Field("onPointerExit", onPointerExit.bindings);
    v.Field("onClick", onClick.bindings);
    v.Field("onHoldStart", onHoldStart.bindings);
    v.Field("onHoldEnd", onHoldEnd.bindings);
}

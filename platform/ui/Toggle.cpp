/*
 * Flips a stored flag on a click and enables the graphic to match; both are updated before
 * listeners run, so a handler reading isOn() sees the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/template/FieldVisitor.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn)
        return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get(); g && g->enabled() != m_isOn)
        g->SetEnabled(m_isOn);
}

// Matches the graphic to a flag loaded from data, without raising an event.
void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent& e) {
    if (IsInteractable())
        SetIsOn(!m_isOn);
}

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("isOn", m_isOn);
    v.Field("graphic", graphic);
    v.Field("onValueChanged", onValueChanged.bindings);
}

} // namespace platform

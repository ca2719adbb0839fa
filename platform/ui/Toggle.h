#pragma once
// An on/off switch (settings: sound, music, vibration): a click flips it; the checkmark graphic shows while
// it is on.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Toggle final : public Selectable {
public:
    // Enabled while on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;
    void VisitFields(FieldVisitor& v) override;

private:
    void ShowGraphic();
    bool m_isOn = true;
};

} // namespace platform

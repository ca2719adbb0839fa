#pragma once
// The no-internet panel: every 5 s of real time it asks whether the device is online; while it is not, the
// panel covers the screen and the game stands still under its own pause, released when the device is back.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"

class InternetUI : public platform::Component {
public:
    static constexpr float CHECK_INTERVAL = 5; // seconds of real time

    platform::Ref<platform::GameObject> m_panel;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override { v.Field("m_panel", m_panel); }
    // One check, as the routine runs it.
    void Check();
    bool frozen() const { return m_pause.Active(); }

private:
    platform::Routine ICheck();
    platform::TimeScale::PauseToken m_pause;
};

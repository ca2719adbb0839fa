#pragma once
// The loading indicator: shown on request in one of its looks, and hidden again after at most 5 s of game
// time.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class CircleLoading : public platform::Component {
public:
    static constexpr float MAX_SHOW_TIME = 5; // seconds of game time

    platform::Ref<platform::GameObject> m_fader;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override { v.Field("m_fader", m_fader); }
    void OnActive(bool active, int childIndex);

private:
    platform::Routine IHide();
    platform::RoutineHandle m_timer;
};

#pragma once
// The fixed notices of the game ("No Video ads are available at the moment", a level that could not be
// loaded) shown over whatever view is up for a few seconds of real time. It stands in the game scene beside
// the view switcher, so a notice raised as one view closes is still read in the next.
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Text;
}

class NoticeUI : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_panel; // shown while a notice is up
    platform::Ref<platform::Text> m_text;
    float m_showTime = 3; // seconds of real time

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    void Show(const std::string& message);
    // The notice on screen; empty when none is.
    const std::string& current() const { return m_current; }

private:
    platform::Routine IHide();
    std::string m_current;
    platform::RoutineHandle m_hide;
};

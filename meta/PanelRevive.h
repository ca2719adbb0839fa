#pragma once
// What the two revive panels share: a ten-second offer to revive the hero for a rewarded video. The offer
// ends in exactly one way: a revive after a watched video, a failure by the close button, or a failure
// when the countdown runs out. Pressing revive stops the countdown, so without a video the panel waits for
// one of its buttons.
#include "meta/PopupBase.h"
#include "platform/routine/Routine.h"

namespace platform {
class Text;
}

class PanelRevive : public PopupBase {
public:
    static constexpr int OFFER_SECONDS = 10;

    platform::Ref<platform::Text> m_textTime;
    platform::Ref<platform::Button> m_buttonRevive;

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    void RiviveOnclick();
    void CloseOnclick();
    // Declining the offer fails the level, as the close button does.
    void OnBack() override { CloseOnclick(); }

    bool counting() const { return m_countdown.running(); }

protected:
    platform::Routine CountDown(int time);
    platform::RoutineHandle m_countdown;
};

#pragma once
// The phone's back button on a desktop: Escape or the controller's Back button. On a popup it closes the
// popup, in a level it presses the pause button, at home it asks whether to quit: a second press within
// QUIT_CONFIRM_TIME quits. It stands in the game scene beside the view switcher.
#include "platform/scene/Component.h"

class BackKeyHandler : public platform::Component {
public:
    // Seconds of real time in which a second press at home quits.
    static constexpr float QUIT_CONFIRM_TIME = 3;
    static constexpr const char* MESSAGE_QUIT = "Press Escape again to quit";

    void Update(float dt) override;
    void OnBack();

private:
    double m_quitAskedAt = -1; // real time of the first press at home; -1: not asked
};

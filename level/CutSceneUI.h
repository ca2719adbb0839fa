#pragma once
// The board panel of the level view: shows a cutscene board's message and its OK and Cancel buttons in the
// style the remote value picks, runs the countdown that answers Cancel by itself, and asks for the rewarded
// video when OK needs one.
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform

class CutSceneUI : public platform::Component {
public:
    static constexpr const char* PLACEMENT = "WATCH_AD_CUTSCENE_BOARD_BUTTON_ADS";
    // Seconds between a countdown running out (the panel hides) and its Cancel answer.
    static constexpr float CANCEL_DELAY = 1;

    platform::Ref<platform::GameObject> m_board;
    platform::Ref<platform::Text> m_textMessage;
    platform::Ref<platform::Text> m_textOk;
    platform::Ref<platform::Text> m_textCancel;
    platform::Ref<platform::GameObject> m_iconAds;
    platform::Ref<platform::Image> m_timeProgress; // its parent holds the bar's frame
    platform::Ref<platform::Button> m_buttonCancel;
    platform::Ref<platform::Button> m_buttonOk;
    platform::Ref<platform::GameObject> m_messageBox;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<CutSceneUI>& t);

    void OnBoard(const std::string& message, const std::string& textOk, const std::string& textCancel,
                 bool showAds, int timeWait, bool cutscenePaused);
    void OnBoardOk();
    void OnBoardCancel();

    bool shown() const;
    // The countdown waits for a rewarded video asked for from the board.
    bool countdownSuspended() const { return m_waitingVideo; }

private:
    platform::Routine IWait(float time);
    void StopCountdown();
    void Hide();
    void ApplyStyle();
    void Wiggle(bool on);

    bool m_showAds = false;
    bool m_waitingVideo = false;
    platform::RoutineHandle m_countdown;
    platform::TweenHandle m_wiggle;
};

/*
 * Runs the revive offer from its countdown to one of its outcomes. Start launches the countdown,
 * and both buttons stop it before they do anything else, so a late timeout can't fail a level that
 * was already revived or given up. The timeout and the close button end alike: the popup closes,
 * the level fails, then the game quits with the Fail reason.
 */
#include "meta/PanelRevive.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/TrackingManager.h"

using namespace platform;

void PanelRevive::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_textTime", m_textTime);
    v.Field("m_buttonRevive", m_buttonRevive);
}

void PanelRevive::Start() {
    m_countdown = StartCoroutine(CountDown(OFFER_SECONDS));
}

// With time 10 the text runs from (10) to (1), one second each, and the failure follows when time
// reaches 0.
Routine PanelRevive::CountDown(int time) {
    // Counts in game time: 10 is shown first, 1 last.
    while (time > 0) {
        if (Text* text = m_textTime.Get())
            text->text = "(" + std::to_string(time) + ")";
        co_await Seconds(1);
        --time;
    }
    const PopupType kind = m_popupType;
    MainController::ClosePopup(kind, true);
    GameController::FailLevel();
    GameController::Quit(QuitGameReason::Fail, true);
}

void PanelRevive::RiviveOnclick() {
    if (InputBlocked())
        return;
    m_countdown.Stop();
    const PopupType kind = m_popupType;
    // The grant captures the popup's kind by value and not the panel, so it needs nothing from the
    // panel when the video ends.
    AskVideo(m_buttonRevive.Get(), "WATCH_AD_REVIVE", [kind] {
        GameController::Revive();
        if (const GameInfo* info = MainModel::gameInfo.get())
            TrackingManager::ReviveLevel(info->level, info->world);
        MainController::ClosePopup(kind, true);
    });
}

void PanelRevive::CloseOnclick() {
    if (InputBlocked())
        return;
    m_countdown.Stop();
    // Scaling the panel to zero hides it at once, without waiting for the animated close.
    if (GameObject* panel = gameObject().Find("panel"))
        panel->transform().SetLocalScale({0, 0, 0});
    MainController::ClosePopup(m_popupType, true);
    GameController::FailLevel();
    GameController::Quit(QuitGameReason::Fail, true);
}

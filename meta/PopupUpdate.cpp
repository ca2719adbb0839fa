/*
 * Passes the player's answer to the update service and closes the popup, ignoring presses while
 * input is blocked.
 */
#include "meta/PopupUpdate.h"

#include "core/MainController.h"
#include "core/SystemController.h"

void PopupUpdate::Awake() {
    m_popupType = PopupType::Update;
    PopupBase::Awake();
}

void PopupUpdate::Reflect(platform::TypeBuilder<PopupUpdate>& t) {
    t.Method("UpdateOnclick", &PopupUpdate::UpdateOnclick)
        .Method("CloseOnclick", &PopupUpdate::CloseUpdateOnclick);
}

void PopupUpdate::UpdateOnclick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::Update, true);
    // The loading indicator goes up before the update is started, so it already covers the screen
    // when DoUpdate runs.
    MainController::ActiveLoading(true, 0);
    SystemController::DoUpdate();
}

void PopupUpdate::CloseUpdateOnclick() {
    if (InputBlocked())
        return;
    SystemController::CancelUpdate();
    MainController::ClosePopup(PopupType::Update, true);
}

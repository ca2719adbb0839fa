/*
 * Sells one video for coins: a click is dropped while input is blocked, and both the payment and
 * the closing sit in the callback handed to AskVideo, so the click itself pays nothing.
 */
#include "meta/PopupWatchAds.h"

#include "core/MainController.h"
#include "meta/PopupUi.h"

void PopupWatchAds::Awake() {
    m_popupType = PopupType::WatchAds;
    PopupBase::Awake();
}

void PopupWatchAds::Reflect(platform::TypeBuilder<PopupWatchAds>& t) {
    t.Method("WatchAdsOnclick", &PopupWatchAds::WatchAdsOnclick)
        .Method("CloseOnclick", &PopupBase::CloseOnclick);
}

void PopupWatchAds::WatchAdsOnclick() {
    if (InputBlocked())
        return;
    AskVideo(PopupUi::ButtonAt(&gameObject(), "panel/button-watch"), "WATCH_AD_POPUP_WATCH_AD", [] {
        MainController::UpdateCoin(VIDEO_COINS);
        MainController::ClosePopup(PopupType::WatchAds, true);
    });
}

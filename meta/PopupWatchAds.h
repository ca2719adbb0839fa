#pragma once
// The coins-for-a-video overlay: a purchase that lacks coins opens it over its own popup; a rewarded video
// pays 500 coins and closes it, leaving the popup underneath open.
#include "meta/PopupBase.h"

class PopupWatchAds : public PopupBase {
public:
    static constexpr int VIDEO_COINS = 500;

    void Awake() override;
    static void Reflect(platform::TypeBuilder<PopupWatchAds>& t);
    void WatchAdsOnclick();
};

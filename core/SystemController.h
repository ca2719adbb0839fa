#pragma once
// Start-up hub: one parameterless event per platform service, raised by the loading screen one per frame,
// and the run-time flags the services share.
#include "platform/event/Event.h"

class SystemController {
public:
    static platform::Event<> initAppOpenEvent;
    static platform::Event<> initBundleEvent;
    static platform::Event<> initAnalyticsEvent;
    static platform::Event<> initAttributionEvent;
    static platform::Event<> initAdsEvent;
    static platform::Event<> initInappUpdateEvent;
    static platform::Event<> doUpdateEvt;
    static platform::Event<> configLoadedEvt;
    static platform::Event<> initSocialEvent;

    static void InitAppOpen();
    static void InitBundle();
    static void InitAnalytics();
    static void InitAttribution();
    static void InitAds();
    static void InitInappUpdate();
    static void DoUpdate();
    // Raised by the remote tunables after every parse of fetched values.
    static void LoadConfigSuccess();
    static void InitSocial();
    // The player declined the store update.
    static void CancelUpdate();
};

// Run-time flags, all false at start.
struct SystemVariable {
    // A store update is available.
    static bool updateReady;
    // The analytics and remote-configuration services passed their dependency check.
    static bool analyticsReady;
};

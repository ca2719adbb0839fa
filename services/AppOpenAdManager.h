#pragma once
// The app-open advertisement: after the consent form, the first one loaded at start-up is shown at once,
// later ones when the player comes back to the game. A loaded advertisement is good for less than 4 hours.
#include <memory>

#include "platform/scene/Component.h"
#include "platform/sdk/AppOpenAds.h"

class AppOpenAdManager : public platform::Component {
public:
    // The last instance made.
    static AppOpenAdManager* instance();

    std::shared_ptr<platform::AppOpenAd> ad;
    double loadTime = 0; // seconds since 1970 UTC
    bool isShowingAd = false;
    bool showFirstOpen = false;
    bool configOpenApp = true;
    bool ConfigResumeApp = true;
    int tierIndex = 1;
    bool m_initStatus = false;

    static constexpr int MAX_TIERS = 3;
    static constexpr double VALID_HOURS = 4;

    bool IsAdAvailable() const;

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Consent, then the advertising service's start.
    void OnInit();
    void LoadAOA();
    void ShowAdIfAvailable();

    bool loading() const { return m_loading; }

private:
    bool m_initializing = false; // the consent flow is under way
    bool m_loading = false;
};

/*
 * Runs a chain of asynchronous steps: consent information, consent form, start of the advertising
 * service, then loading. OnInit walks the chain, and LoadAOA fills ad and loadTime, showing the
 * first result at once if configOpenApp allows it. ShowAdIfAvailable is the entry for later shows
 * and also repairs the state: it restarts an unfinished chain or replaces an expired advertisement
 * instead of showing one. A close or a failed opening drops the used advertisement and loads the
 * next, so that one can be waiting at the next return.
 */
#include "services/AppOpenAdManager.h"

#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "platform/device/WallClock.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/template/FieldVisitor.h"
#include "services/ServiceInstance.h"

using namespace platform;

namespace {
ServiceInstance<AppOpenAdManager> s_instance;
constexpr const char* TAG = "ads";
} // namespace

AppOpenAdManager* AppOpenAdManager::instance() {
    return s_instance.Get();
}

bool AppOpenAdManager::IsAdAvailable() const {
    // Age is measured in hours by the wall clock: 14399 seconds after loading the advertisement
    // still counts, at 14400 it has reached 4.0 and does not.
    return ad && (WallClock::UtcNowSeconds() - loadTime) / 3600.0 < VALID_HOURS;
}

void AppOpenAdManager::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    s_instance.Set(this);
    Listen(SystemController::initAppOpenEvent, [this] { OnInit(); });
}

void AppOpenAdManager::OnDestroy(DestroyReason) {
    s_instance.Clear(this);
}

void AppOpenAdManager::VisitFields(FieldVisitor& v) {
    v.Field("configOpenApp", configOpenApp);
    v.Field("ConfigResumeApp", ConfigResumeApp);
}

void AppOpenAdManager::OnInit() {
    // A return to the game while the form is up must not start a second flow.
    if (m_initializing || m_initStatus)
        return;
    // The refusals and errors below lower this again, so a later ShowAdIfAvailable can start the
    // chain anew. Leaving it raised would block OnInit for the rest of the run.
    m_initializing = true;
    Ref<AppOpenAdManager> self(this);
    Sdk::Consent().RequestInfoUpdate([self](const std::optional<std::string>& error) {
        AppOpenAdManager* m = self.Get();
        if (!m)
            return;
        if (error) {
            Log::Info(TAG, "AOA - consent information error: {0}", *error);
            m->m_initializing = false;
            return;
        }
        Sdk::Consent().LoadAndShowFormIfRequired([self](const std::optional<std::string>& formError) {
            AppOpenAdManager* m = self.Get();
            if (!m)
                return;
            if (formError) {
                Log::Info(TAG, "AOA - consent form error: {0}", *formError);
                m->m_initializing = false;
                return;
            }
            if (!Sdk::Consent().CanRequestAds() || !RemoteConfig::showAppOpen) {
                m->m_initializing = false;
                return;
            }
            Log::Info(TAG, "Consent Information --> Can Request Ads");
            Sdk::AppOpen().Initialize([self](bool complete) {
                AppOpenAdManager* m = self.Get();
                if (!m)
                    return;
                m->m_initializing = false;
                // Set whatever complete says; the value is logged and loading begins in either
                // case.
                m->m_initStatus = true;
                Log::Info(TAG, "Mobile Ads --> Init Complete: {0}", complete ? "True" : "False");
                m->LoadAOA();
            });
        });
    });
}

// Makes up to MAX_TIERS attempts in a row, with the same unit id for each; tierIndex counts them.
// Failures at 1 and 2 lead to another call, and the one at 3 raises the index to 4, which resets
// it to 1 and ends the series. m_loading stays true between attempts, so ShowAdIfAvailable does
// not start a parallel series.
void AppOpenAdManager::LoadAOA() {
    m_loading = true;
    Log::Info(TAG, "Start request Open App Ads Tier {0}", tierIndex);
    Ref<AppOpenAdManager> self(this);
    Sdk::AppOpen().Load(
        Sdk::Settings().appOpenUnitId, [self](std::shared_ptr<AppOpenAd> loaded, const std::string& error) {
            AppOpenAdManager* m = self.Get();
            if (!m)
                return;
            if (!loaded) {
                Log::Info(TAG, "Failed to load the ad. (reason: {0}), tier {1}", error, m->tierIndex);
                if (++m->tierIndex > MAX_TIERS) {
                    m->tierIndex = 1;
                    m->m_loading = false;
                    return;
                }
                m->LoadAOA();
                return;
            }
            m->m_loading = false;
            m->ad = std::move(loaded);
            m->tierIndex = 1;
            m->loadTime = WallClock::UtcNowSeconds();
            // ad and loadTime have to be stored by now, because ShowAdIfAvailable checks both
            // through IsAdAvailable. With configOpenApp off the advertisement waits for a later
            // call.
            if (!m->showFirstOpen && m->configOpenApp) {
                m->ShowAdIfAvailable();
                m->showFirstOpen = true;
            }
        });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!m_initStatus) {
        OnInit();
        return;
    }
    if (isShowingAd)
        return;
    if (!IsAdAvailable()) {
        // An expired advertisement, or three failed loads, would otherwise end app-open ads for the session.
        if (!m_loading) {
            ad = nullptr;
            LoadAOA();
        }
        return;
    }
    Ref<AppOpenAdManager> self(this);
    AppOpenAdHandlers h;
    h.opened = [self] {
        Log::Info(TAG, "AOA - App open ad full screen content opened.");
        if (AppOpenAdManager* m = self.Get())
            m->isShowingAd = true;
    };
    h.closed = [self] {
        Log::Info(TAG, "AOA - App open ad full screen content closed.");
        if (AppOpenAdManager* m = self.Get()) {
            m->ad = nullptr;
            m->isShowingAd = false;
            m->LoadAOA();
        }
    };
    h.failedToOpen = [self](const std::string& error) {
        Log::Info(TAG, "AOA - App open ad failed to open full screen content with error : {0}", error);
        if (AppOpenAdManager* m = self.Get()) {
            m->ad = nullptr;
            m->isShowingAd = false; // set when the show was asked for; nothing is on screen
            m->LoadAOA();
        }
    };
    // This copy keeps the advertisement alive during Show: a handler answered from inside the call
    // sets ad to null, which could otherwise destroy the object while its own method runs.
    std::shared_ptr<AppOpenAd> showing = ad;
    // Between the show and its opened answer, a second return must not show it again.
    isShowingAd = true;
    showing->Show(std::move(h));
}

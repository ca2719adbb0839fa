/*
 * Drives the mediation SDK through one listener. Init installs it and starts the SDK; the
 * completion answer sets m_ready, and after a short wait ILoadBegin asks for the banner and the
 * interstitial. A show request parks its continuation in m_doAction and the closing or failing
 * answer takes it out, so interstitials and videos share a single slot. m_videoShowing, m_rewarded
 * and m_videoClosed join the two answers of a video whatever their order. m_resumeFromAds covers a
 * show and the frames after it, which keeps OnApplicationPause from putting another advertisement
 * on top.
 */
#include "services/AdsManager.h"

#include "core/ConfigLoader.h"
#include "core/GameConstant.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "level/GameController.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/util/Strings.h"
#include "services/AppOpenAdManager.h"
#include "services/ServiceInstance.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
ServiceInstance<AdsManager> s_api;
constexpr const char* TAG = "ads";
constexpr const char* PREFIX = "=========ADS:: ";
constexpr double LOAD_BEGIN_DELAY = 3; // seconds of game time
constexpr double RETRY_DELAY = 5;      // seconds of game time
} // namespace

AdsManager* AdsManager::api() {
    return s_api.Get();
}

std::string AdsManager::m_appKey() const {
    switch (Device::Platform()) {
    case PlatformKind::IOS:
        return m_iOSAppKey;
    case PlatformKind::Android:
        return m_androidAppKey;
    default:
        return "";
    }
}

int AdsManager::IntervalFor(int level) {
    return RemoteConfig::interstitialTimes.GetTime(level);
}

bool AdsManager::m_canShowInterstitial() const {
    const ConfigLoader* config = ConfigLoader::Instance();
    const int level = config ? config->fakeMapLevel() : 0;
    // The comparison is strict: with an interval of 30 and a last show at 100, 130 is refused and
    // 130.5 passes. The start mark of -1 counts like a show one second before time zero, so the
    // first interstitial also has to wait out the interval.
    return float(Time::unscaledTime()) - float(m_lastTimeShowInterstitial) > float(IntervalFor(level));
}

void AdsManager::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    s_api.SetIfEmpty(this);
    if (s_api.Get() != this) {
        // One gateway talks to the network; a second one would take its answers away.
        Log::Warn(TAG, "A second advertising manager on '{0}' stays idle", gameObject().name());
        return;
    }
    Listen(SystemController::initAdsEvent, [this] { OnInit(); });
    Listen(SystemController::configLoadedEvt, [this] { OnLoadConfigSuccess(); });
    m_lastTimeShowInterstitial = -1;
}

void AdsManager::OnDestroy(DestroyReason) {
    s_api.Clear(this);
}

void AdsManager::VisitFields(FieldVisitor& v) {
    v.Field("m_androidAppKey", m_androidAppKey);
    v.Field("m_iOSAppKey", m_iOSAppKey);
}

void AdsManager::OnInit() {
    Init();
}

void AdsManager::Init() {
    AdMediation& sdk = Sdk::Ads();
    sdk.InitQuality(m_appKey());
    Ref<AdsManager> self(this);
    // Every answer checks that this manager still stands.
    auto on = [self](void (AdsManager::*fn)()) {
        return [self, fn] {
            if (AdsManager* m = self.Get())
                (m->*fn)();
        };
    };
    AdMediationListener l;
    l.initialized = on(&AdsManager::SdkInitializationCompletedEvent);
    l.impression = [](const AdImpression& imp) { TrackingManager::AdsImpression(imp); };
    l.rewardedRewarded = on(&AdsManager::OnAdVideoRewarded);
    l.rewardedClosed = on(&AdsManager::OnAdVideoClosed);
    l.rewardedOpened = [] { TrackingManager::VideoRewardShow(); };
    // A failed rewarded load gets no retry here, unlike the interstitial and the banner;
    // ShowVideoReward asks for availability at the moment of the request.
    l.rewardedLoadFailed = [](const std::string&) {};
    l.rewardedShowFailed = [self](const std::string&) {
        if (AdsManager* m = self.Get())
            m->OnAdVideoShowFailed();
    };
    l.interstitialClosed = on(&AdsManager::OnAdInterstitialClosed);
    l.interstitialOpened = [] { TrackingManager::InterstitialShow(); };
    // The retry's own failure comes back here, so attempts go on at RETRY_DELAY for as long as
    // loads fail.
    l.interstitialLoadFailed = [self](const std::string&) {
        if (AdsManager* m = self.Get())
            m->StartCoroutine(m->IDelayLoadInterstitial());
    };
    l.interstitialShowFailed = [self](const std::string&) {
        if (AdsManager* m = self.Get())
            m->OnAdInterstitialShowFailed();
    };
    l.bannerLoaded = [self] {
        Log::Info(TAG, "{0}BANNER LOADED", PREFIX);
        if (AdsManager* m = self.Get())
            m->m_bannerReady = true;
    };
    l.bannerLoadFailed = [self](const std::string& error) {
        Log::Info(TAG, "{0}BANNER LOAD FAIL::{1}", PREFIX, error);
        if (AdsManager* m = self.Get())
            m->StartCoroutine(m->IDelayLoadBanner());
    };
    sdk.SetListener(std::move(l));
    sdk.SetNetworkStateTracking(true);
    // Cleared before Init, so a completion answered from inside that call would not have its
    // m_ready overwritten.
    m_ready = false;
    m_bannerReady = false;
    sdk.Init(m_appKey(), {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
}

void AdsManager::SdkInitializationCompletedEvent() {
    Log::Info(TAG, "{0}Sdk initialization completed", PREFIX);
    // Must be set before ILoadBegin reaches LoadInterstitial, which does nothing while it is
    // false.
    m_ready = true;
    Sdk::Ads().SetPauseGameDuringAds(true);
    StartCoroutine(ILoadBegin());
}

Routine AdsManager::ILoadBegin() {
    co_await Seconds(LOAD_BEGIN_DELAY);
    // The switch is read after the wait, so a remote value that arrives in the meantime still
    // counts.
    if (RemoteConfig::showAdBanner)
        LoadBanner();
    LoadInterstitial();
}

// ---- Banner

void AdsManager::LoadBanner() {
    if (m_bannerReady || !RemoteConfig::showAdBanner)
        return;
    Log::Info(TAG, "{0}BANNER LOADING...", PREFIX);
    AdMediation& sdk = Sdk::Ads();
    BannerRequest request;
    if (RemoteConfig::useBannerAdaptive) {
        request.adaptive = true;
        request.width = sdk.ScreenWidth();
        request.height = sdk.AdaptiveBannerHeight(request.width);
    }
    sdk.LoadBanner(request);
}

Routine AdsManager::IDelayLoadBanner() {
    co_await Seconds(RETRY_DELAY);
    LoadBanner();
}

// Applies a newly loaded banner switch: a missing banner is loaded, a loaded one is shown or
// hidden. Before the SDK is ready nothing is lost by returning, since ILoadBegin reads the same
// switch later.
void AdsManager::OnLoadConfigSuccess() {
    if (!m_ready)
        return;
    if (!m_bannerReady) {
        LoadBanner();
        return;
    }
    if (RemoteConfig::showAdBanner)
        Sdk::Ads().DisplayBanner();
    else
        Sdk::Ads().HideBanner();
}

void AdsManager::ShowBanner() {
    if (RemoteConfig::showAdBanner)
        Sdk::Ads().DisplayBanner();
}
void AdsManager::HideBanner() {
    if (RemoteConfig::showAdBanner)
        Sdk::Ads().HideBanner();
}

// With 50 entries stored the oldest goes before the new one is added, so the list stays at 50. The
// returned reference points into the vector and holds only until the next call, which may erase or
// reallocate.
const std::string& AdsManager::Remember(std::string placement) {
    if (m_shown.size() >= SHOWN_KEPT)
        m_shown.erase(m_shown.begin());
    m_shown.push_back(std::move(placement));
    return m_shown.back();
}

// ---- Interstitials

void AdsManager::LoadInterstitial() {
    AdMediation& sdk = Sdk::Ads();
    if (m_ready && !sdk.IsInterstitialReady())
        sdk.LoadInterstitial();
}

Routine AdsManager::IDelayLoadInterstitial() {
    co_await Seconds(RETRY_DELAY);
    LoadInterstitial();
}

void AdsManager::ShowInterstitial(const std::string& location, Action doAction) {
    // m_ready comes first so that the SDK is not asked about an interstitial before its start has
    // completed.
    const bool allowed = m_ready && MainModel::CanShowInterstitial() && Sdk::Ads().IsInterstitialReady() &&
                         m_canShowInterstitial();
    if (!allowed) {
        if (doAction)
            doAction();
        return;
    }
    // An IDropUnrewarded still waiting for an earlier video sees a different number and leaves the
    // new continuation alone.
    ++m_show;
    // The slot now belongs to the interstitial; a late reward or close of an earlier video must
    // not reach FinishVideo and run this continuation.
    m_videoShowing = false;
    m_doAction = std::move(doAction);
    m_resumeFromAds = true;
    Sdk::Ads().ShowInterstitial(Remember("INTERSTITIAL_" + Strings::ToUpperAscii(location)));
    TrackingManager::ShowInterstitial(location);
    if (location == "CHECK_POINT_SHOP" && MainModel::gameInfo)
        TrackingManager::ShowInterstitialShopIngame(MainModel::gameInfo->level, MainModel::gameInfo->world);
}

void AdsManager::OnAdInterstitialClosed() {
    // The interval runs from the close, not from the opening. A failed show leaves the mark as it
    // was, so it does not hold back the next request.
    m_lastTimeShowInterstitial = Time::unscaledTime();
    StartCoroutine(IResumeFromAds());
    // The slot is emptied before the call, so an action that asks for another advertisement can
    // store its own continuation without losing it.
    if (Action a = std::exchange(m_doAction, nullptr))
        a();
    TrackingManager::InterstitialComplete();
    LoadInterstitial();
}

void AdsManager::OnAdInterstitialShowFailed() {
    m_resumeFromAds = false;
    if (Action a = std::exchange(m_doAction, nullptr))
        a();
    LoadInterstitial();
}

// ---- Rewarded videos

void AdsManager::ShowVideoReward(const std::string& location, Action doAction) {
    if (Device::IsDevBuild()) {
        // Development builds skip the video.
        if (doAction)
            doAction();
        return;
    }
    if (!m_ready || !Sdk::Ads().IsRewardedAvailable()) {
        MainController::ShowNotice(GameConstant::MESSAGE_NO_ADS);
        return;
    }
    GameController::ActiveInput(false);
    ++m_show;
    m_doAction = std::move(doAction);
    m_rewarded = false;
    m_videoClosed = false;
    m_videoShowing = true;
    m_resumeFromAds = true;
    // Outside a cutscene input is on again before the show; during one the switch-off above
    // stands.
    if (!MainModel::inCutscene)
        GameController::ActiveInput(true);
    Sdk::Ads().ShowRewarded(Remember(Strings::ToUpperAscii(location)));
}

// Reward and close may come in either order, and the second one finishes the video: close then
// reward ends here, reward then close ends in OnAdVideoClosed. A reward that comes after
// IDropUnrewarded gave up finds m_videoShowing false and is ignored.
void AdsManager::OnAdVideoRewarded() {
    if (!m_videoShowing)
        return;
    m_rewarded = true;
    if (m_videoClosed)
        FinishVideo();
}

void AdsManager::OnAdVideoClosed() {
    StartCoroutine(IResumeFromAds());
    if (!m_videoShowing)
        return;
    m_videoClosed = true;
    if (m_rewarded) {
        FinishVideo();
        return;
    }
    // The reward may still be on its way; a close that stays unrewarded drops the continuation.
    StartCoroutine(IDropUnrewarded(m_show));
}

void AdsManager::FinishVideo() {
    // Lowered before the action runs, because the action may start another video, which raises it
    // again.
    m_videoShowing = false;
    if (Action a = std::exchange(m_doAction, nullptr))
        a();
    TrackingManager::VideoRewardComplete();
}

Routine AdsManager::IDropUnrewarded(int show) {
    co_await Frames(RESUME_GRACE_FRAMES);
    // If video 7 closes unrewarded and video 8 starts within the grace frames, m_show is 8 and
    // show is 7, so the continuation of video 8 survives.
    if (m_show == show && m_videoShowing && !m_rewarded) {
        m_videoShowing = false;
        m_doAction = nullptr;
    }
}

void AdsManager::OnAdVideoShowFailed() {
    m_videoShowing = false;
    // Unlike a failed interstitial, a failed video discards its continuation, because no reward
    // was earned.
    m_doAction = nullptr;
    m_resumeFromAds = false;
    MainController::ShowNotice(GameConstant::MESSAGE_NO_ADS);
}

Routine AdsManager::IResumeFromAds() {
    // The flag outlives the close by a few frames, since the application's return may be reported
    // after the close answer.
    for (int i = 0; i < RESUME_GRACE_FRAMES; ++i)
        co_await NextFrame();
    m_resumeFromAds = false;
}

// ---- Coming back to the game

void AdsManager::OnApplicationPause(bool paused) {
    if (!ConfigLoader::Instance())
        return;
    Sdk::Ads().OnApplicationPause(paused);
    // The SDK has been told of both directions by now; from here on only a return that was not
    // caused by an own advertisement matters.
    if (paused || m_resumeFromAds)
        return;
    AppOpenAdManager* appOpen = AppOpenAdManager::instance();
    if (!appOpen)
        return;
    if (appOpen->ConfigResumeApp)
        appOpen->ShowAdIfAvailable();
    else
        ShowInterstitial("RESUME", nullptr);
}

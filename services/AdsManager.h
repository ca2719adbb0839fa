#pragma once
// The one gateway to full-screen advertisements: rewarded videos whose continuation runs only after the
// reward, interstitials paced by the remote interval table, the banner, and the advertisement shown when
// the player comes back to the game. Lives on a start-up object and survives scene changes.
#include <functional>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/sdk/AdMediation.h"

class AdsManager : public platform::Component {
public:
    using Action = std::function<void()>;

    // The first instance; later ones leave it alone.
    static AdsManager* api();

    std::string m_androidAppKey; // settings: the mediation app keys
    std::string m_iOSAppKey;

    // The key of this platform; none on a desktop.
    std::string m_appKey() const;
    // Enough unscaled time has passed since the last interstitial for the frontier's level range.
    bool m_canShowInterstitial() const;
    // Seconds between interstitials at a running level number.
    static int IntervalFor(int level);

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void OnApplicationPause(bool paused) override;
    void VisitFields(platform::FieldVisitor& v) override;

    void OnInit();
    void Init();
    void OnLoadConfigSuccess();

    // Runs `doAction` when the interstitial closes or fails, or at once when the rules refuse one.
    void ShowInterstitial(const std::string& location, Action doAction);
    // Runs `doAction` once the video has both granted its reward and closed; when none can be shown the
    // player sees the no-ads notice and `doAction` never runs.
    void ShowVideoReward(const std::string& location, Action doAction);
    void LoadInterstitial();
    void ShowBanner();
    void HideBanner();

    bool ready() const { return m_ready; }
    bool resumeFromAds() const { return m_resumeFromAds; }
    bool bannerReady() const { return m_bannerReady; }
    bool HasStoredAction() const { return bool(m_doAction); }
    // A rewarded video is on screen or its reward is still awaited.
    bool videoShowing() const { return m_videoShowing; }
    double lastTimeShowInterstitial() const { return m_lastTimeShowInterstitial; }
    // The last placements asked for in this run, newest last (the state summary shows them).
    const std::vector<std::string>& Shown() const { return m_shown; }

    // Frames after an own advertisement closed during which a return to the game shows nothing.
    static constexpr int RESUME_GRACE_FRAMES = 5;

private:
    static constexpr size_t SHOWN_KEPT = 50;
    const std::string& Remember(std::string placement);
    void LoadBanner();
    void SdkInitializationCompletedEvent();
    void OnAdVideoRewarded();
    void OnAdVideoClosed();
    void OnAdVideoShowFailed();
    void OnAdInterstitialClosed();
    void OnAdInterstitialShowFailed();
    void FinishVideo();
    platform::Routine ILoadBegin();
    platform::Routine IResumeFromAds();
    platform::Routine IDelayLoadInterstitial();
    platform::Routine IDelayLoadBanner();
    platform::Routine IDropUnrewarded(int show);

    bool m_ready = false;
    bool m_rewarded = false;
    bool m_videoClosed = false;
    bool m_videoShowing = false;
    Action m_doAction;
    bool m_resumeFromAds = false;
    double m_lastTimeShowInterstitial = -1; // seconds of unscaled time
    bool m_bannerReady = false;
    int m_show = 0; // counts shows, so late answers of an earlier one are told apart
    std::vector<std::string> m_shown;
};

#pragma once
// The analytics facade: every event the game reports goes through one of its static methods, which queue it
// for the analytics service and for the attribution service. A pump sends at most one event of each queue at
// the end of every frame once the analytics services are ready, so events raised during loading go out
// later in the order they were raised.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AnalyticsService.h"

class TrackingManager : public platform::Component {
public:
    static constexpr const char* PARAM_GAME_LEVEL = "game_level";
    static constexpr const char* PARAM_SKIN = "skin";
    static constexpr const char* PARAM_WEAPON = "weapon";
    static constexpr const char* PARAM_IDLE_CHEST_INGAME = "idle_chest";
    static constexpr const char* PARAM_INGAME_ACTION = "ingame_action";
    static constexpr const char* PARAM_VALUE = "value";

    using Param = platform::AnalyticsParam;
    struct AnalyticsEntry {
        std::string name;
        std::optional<std::vector<Param>> params;
    };
    struct AttributionEntry {
        std::string name;
        std::map<std::string, std::string> values;
    };

    // The instance; the first call makes it on a new object "tracking" that survives scene changes.
    static TrackingManager* m_api();
    // The instance if there is one.
    static TrackingManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;

    const std::deque<AnalyticsEntry>& AnalyticsQueue() const { return m_analyticsQueue; }
    const std::deque<AttributionEntry>& AttributionQueue() const { return m_attributionQueue; }

    // ---- The vocabulary
    static void WatchAdsMenuLive();
    static void WatchAdsGameLive();
    static void WatchAdsGameCoin();
    static void WatchAdsGameMagnet();
    static void WatchAdCoinUpgrade();
    static void WatchAdsSkillMagnet();
    static void WatchAdsSkillMagnetX2();
    static void WatchAdsSkillStars();
    static void WatchAdsSkillHealth();
    static void WatchAdsSkillHealthX2();
    static void WatchAdsSkillCoinX2();
    static void WatchAdsSkillLightning();
    static void WatchAdsSkillShadowSlash();
    static void WatchAdsTotalSkill();
    static void WatchAdCheckpointReward();
    static void WatchAdsX2Reward();
    static void ImpressionShowPopupBoosterStore();
    static void ImpressionRatingInPause();
    static void ImpressionSkillMagnet();
    static void ImpressionSkillMagnetX2();
    static void ImpressionSkillStars();
    static void ImpressionSkillHealth();
    static void ImpressionSkillHealthX2();
    static void ImpressionSkillCoinX2();
    static void ImpressionSkillLightning();
    static void ImpressionSkillShadowSlash();
    static void ImpressionLevelSelect();
    static void TapGetLuckySpin();
    static void ImpressionCheckpointReward();
    static void BackHome();
    static void LuckySpinX2();
    static void SkipMission();
    static void DailyRewardX2();
    static void LoadingStart();
    static void LoadingEnd();
    static void WatchAdsGoldPotion();
    static void WatchAdsIngameTeleport();
    static void InterstitialShow();
    static void InterstitialComplete();
    static void VideoRewardShow();
    static void VideoRewardComplete();

    static void ShowInterstitial(const std::string& name);
    static void WatchAdsBuyBooster(const std::string& boosterName);
    static void Impression(const std::string& key);

    // "game_level" is the running level number of (level, world).
    static void StartLevel(int level, int world);
    static void CompleteLevel(int level, int world);
    static void FailLevel(int level, int world);
    static void ReviveLevel(int level, int world);
    static void SkipLevelHome(int level, int world);
    static void SkipLevelInGame(int level, int world);
    static void ImpressionNPCSaler(int level, int world);
    static void ShowInterstitialShopIngame(int level, int world);
    static void WatchAdsGameDuvAduv(int level, int world);
    static void CutsceneBoardSave(int level, int world);

    // "game_level" as given.
    static void CompleteBossLevel(int levelIndex);
    static void PlayBoss(int levelIndex);
    static void WatchAdsDoCutScene(const std::string& level);

    static void IngameAction(const std::string& key);
    static void UnlockSkin(const std::string& skinId);
    static void TrySkinAdsInGame(const std::string& skin);
    static void TryWeaponAdsInGame(const std::string& weapon);
    static void TryComboAdsInGame(const std::string& skin, const std::string& weapon);
    static void WatchAdsKeepCombo(const std::string& skin, const std::string& weapon);
    static void BuyCombo(const std::string& skin, const std::string& weapon);
    static void ImpressionIdleChestIngame(int chestIndex);
    static void BuyItemShopIngame(int value);

    // The revenue record of one impression; nothing without one.
    static void AdsImpression(const std::optional<platform::AdImpression>& impression);

    // ---- Queueing
    void AnalyticsLogEvent(const std::string& name, std::optional<std::vector<Param>> params);
    void AnalyticsLogEvent(const std::string& name, const std::string& param, int64_t value);
    void AnalyticsLogEvent(const std::string& name, const std::string& param, const std::string& value);
    void AttributionLogEvent(const std::string& name, std::map<std::string, std::string> values);

private:
    // The same event to both services, whole numbers as decimal text for attribution.
    static void Send(const std::string& name, std::vector<Param> params = {});
    static void SendLevel(const std::string& name, int level, int world);
    platform::Routine IPump();

    std::deque<AnalyticsEntry> m_analyticsQueue;
    std::deque<AttributionEntry> m_attributionQueue;
};

/*
 * Turns static event calls into entries of two queues, one for analytics and one for attribution,
 * which a coroutine drains at frame ends. The static methods reach the shared component through
 * m_api, which creates it on demand, and most pass through Send so that both queues get the same
 * event. The first component to awake owns the queues in use and is the one that pumps. Ad revenue
 * is the exception: its attribution part goes straight to the service.
 */
#include "services/TrackingManager.h"

#include "core/ConfigLoader.h"
#include "core/SystemController.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/util/Strings.h"
#include "services/ServiceInstance.h"

using namespace platform;

namespace {
// Holds the one component the static methods write to. The first to awake stays until it is
// destroyed.
ServiceInstance<TrackingManager> s_instance;
// Events kept while the services are not ready; beyond this the oldest are dropped, so a device whose
// analytics never start does not grow without end.
constexpr size_t MAX_QUEUED = 5000;

// Gives the attribution side its text form: int64 42 becomes "42", a double goes through
// FormatDouble and a string stays as it is. The last line assumes a string, so a further type in
// the parameter's variant needs its own branch here, or std::get throws.
std::string AsText(const TrackingManager::Param& p) {
    if (auto* i = std::get_if<int64_t>(&p.value))
        return std::to_string(*i);
    if (auto* d = std::get_if<double>(&p.value))
        return Strings::FormatDouble(*d);
    return std::get<std::string>(p.value);
}

// Maps a level within a world to the number reported to the services. Before the configuration
// exists the level passes through unchanged, so level 3 of world 2 is then reported as 3.
int RunningLevel(int level, int world) {
    const ConfigLoader* config = ConfigLoader::Instance();
    return config ? config->GetFakeLevelIndex(level, world) : level;
}

// Appends one entry and keeps the queue at MAX_QUEUED or below. With 5000 waiting, the front one
// goes and the new one takes the last place, so the size stays 5000.
template <class Q> void Push(Q& queue, typename Q::value_type entry) {
    if (queue.size() >= MAX_QUEUED) {
        // Both queues use the same key, so one warning stands for the two of them.
        Log::Once("tracking.queue-full", LogLevel::Warn, "analytics",
                  "The analytics services are not ready; the oldest queued events are dropped");
        queue.pop_front();
    }
    queue.push_back(std::move(entry));
}
} // namespace

// Creates the component on first use, so an event can be raised before a scene has supplied one.
// After the instance is destroyed the next event makes a fresh one, with empty queues.
TrackingManager* TrackingManager::m_api() {
    if (TrackingManager* t = s_instance.Get())
        return t;
    GameObject* g = CreateObject("tracking");
    // The object has to outlive the scene that happened to be loaded when the first event came, or
    // its waiting entries would go with that scene.
    Scene::Get().MarkPersistent(g);
    return g->AddComponent<TrackingManager>();
}

TrackingManager* TrackingManager::Instance() {
    return s_instance.Get();
}

// A later duplicate does not take over, so entries already queued on the first component keep
// their pump.
void TrackingManager::Awake() {
    s_instance.SetIfEmpty(this);
}

// A duplicate gets no pump: the static methods never queue on it while the first one lives.
void TrackingManager::Start() {
    if (s_instance.Get() == this)
        StartCoroutine(IPump());
}

// Clears the reference only if it points to this component, so destroying a duplicate leaves the
// working instance in place.
void TrackingManager::OnDestroy(DestroyReason) {
    s_instance.Clear(this);
}

// Sends from the front of each queue, at most one entry of each per frame: 60 waiting analytics
// events need 60 frames. In a development build the coroutine ends at once while events are still
// queued, so the queues then fill up to MAX_QUEUED and stay there.
Routine TrackingManager::IPump() {
    // A development build never reports.
    if (Device::IsDevBuild())
        co_return;
    for (;;) {
        // The wait stands ahead of the readiness test, so the continue below comes back to it.
        // Were it at the end of the loop, a service that is not ready would make the loop spin
        // without giving the frame back.
        co_await EndOfFrame();
        if (!SystemVariable::analyticsReady)
            continue;
        if (!m_analyticsQueue.empty()) {
            // The entry is moved to a local because pop_front destroys the front element. It has
            // also left the queue before the service is called.
            AnalyticsEntry e = std::move(m_analyticsQueue.front());
            m_analyticsQueue.pop_front();
            // An entry without a parameter list uses the overload that takes the name alone.
            if (e.params)
                Sdk::Analytics().LogEvent(e.name, *e.params);
            else
                Sdk::Analytics().LogEvent(e.name);
        }
        // Independent of the analytics queue: both can send in the same frame, and an empty one
        // does not hold up the other.
        if (!m_attributionQueue.empty()) {
            AttributionEntry e = std::move(m_attributionQueue.front());
            m_attributionQueue.pop_front();
            Sdk::Attribution().SendEvent(e.name, e.values);
        }
    }
}

// Queues for analytics alone; Send adds the attribution half. std::nullopt means no parameter list
// at all, which the pump treats differently from an empty one.
void TrackingManager::AnalyticsLogEvent(const std::string& name, std::optional<std::vector<Param>> params) {
    Push(m_analyticsQueue, {name, std::move(params)});
}
// Keeps the number as an int64 parameter, so analytics receives a number and not text.
void TrackingManager::AnalyticsLogEvent(const std::string& name, const std::string& param, int64_t value) {
    AnalyticsLogEvent(name, std::vector<Param>{{param, value}});
}
void TrackingManager::AnalyticsLogEvent(const std::string& name, const std::string& param,
                                        const std::string& value) {
    AnalyticsLogEvent(name, std::vector<Param>{{param, value}});
}
// Values are text here, and the map holds one value per name.
void TrackingManager::AttributionLogEvent(const std::string& name,
                                          std::map<std::string, std::string> values) {
    Push(m_attributionQueue, {name, std::move(values)});
}

// Queues one event for both services, with typed parameters for analytics and text for
// attribution. A parameter name given twice stays twice in the analytics list, but in the map the
// later value replaces the earlier.
void TrackingManager::Send(const std::string& name, std::vector<Param> params) {
    TrackingManager* t = m_api();
    std::map<std::string, std::string> values;
    // The text copies have to be made before params is moved into the analytics entry below.
    for (const Param& p : params)
        values[p.name] = AsText(p);
    // An empty list becomes std::nullopt, so the pump calls the overload without parameters.
    if (params.empty())
        t->AnalyticsLogEvent(name, std::nullopt);
    else
        t->AnalyticsLogEvent(name, std::move(params));
    t->AttributionLogEvent(name, std::move(values));
}

// The int64_t cast selects the whole-number form of the parameter, which AsText then writes in
// decimal for attribution.
void TrackingManager::SendLevel(const std::string& name, int level, int world) {
    Send(name, {{PARAM_GAME_LEVEL, int64_t(RunningLevel(level, world))}});
}

// clang-format off
void TrackingManager::WatchAdsMenuLive() { Send("WATCH_AD_MENU_LIVE"); }
// The quoted string is what the services receive, and it does not always follow the method name.
// Changing it starts a different event in the reports, while renaming the method changes nothing
// there.
void TrackingManager::WatchAdsGameLive() { Send("WATCH_AD_INGAME_LIVE"); }
void TrackingManager::WatchAdsGameCoin() { Send("WATCH_AD_INGAME_COIN"); }
void TrackingManager::WatchAdsGameMagnet() { Send("WATCH_AD_INGAME_MAGNET"); }
void TrackingManager::WatchAdCoinUpgrade() { Send("WATCH_AD_COIN_UPGRADE"); }
// The WatchAdsSkill methods report under BUY_SKILL names, and the ImpressionSkill methods further
// down under IMPRESSION_SKILL names.
void TrackingManager::WatchAdsSkillMagnet() { Send("BUY_SKILL_MAGNET"); }
void TrackingManager::WatchAdsSkillMagnetX2() { Send("BUY_SKILL_MAGNET_X2"); }
void TrackingManager::WatchAdsSkillStars() { Send("BUY_SKILL_STARS"); }
void TrackingManager::WatchAdsSkillHealth() { Send("BUY_SKILL_HEALTH"); }
void TrackingManager::WatchAdsSkillHealthX2() { Send("BUY_SKILL_HEALTH_X2"); }
void TrackingManager::WatchAdsSkillCoinX2() { Send("BUY_SKILL_COIN_X2"); }
void TrackingManager::WatchAdsSkillLightning() { Send("BUY_SKILL_LIGHTNING"); }
void TrackingManager::WatchAdsSkillShadowSlash() { Send("BUY_SKILL_SHADOWSLASH"); }
void TrackingManager::WatchAdsTotalSkill() { Send("WATCH_AD_TOTAL_SKILL"); }
void TrackingManager::WatchAdCheckpointReward() { Send("WATCH_AD_CHECKPOINT_REWARD"); }
void TrackingManager::WatchAdsX2Reward() { Send("WATCH_AD_X2REWARD"); }
void TrackingManager::ImpressionShowPopupBoosterStore() { Send("IMPRESSION_SHOW_SHOP_BOOSTER"); }
void TrackingManager::ImpressionRatingInPause() { Send("IMPRESSION_RATING_IN_PAUSE"); }
void TrackingManager::ImpressionSkillMagnet() { Send("IMPRESSION_SKILL_MAGNET"); }
void TrackingManager::ImpressionSkillMagnetX2() { Send("IMPRESSION_SKILL_MAGNET_X2"); }
void TrackingManager::ImpressionSkillStars() { Send("IMPRESSION_SKILL_STARS"); }
void TrackingManager::ImpressionSkillHealth() { Send("IMPRESSION_SKILL_HEALTH"); }
void TrackingManager::ImpressionSkillHealthX2() { Send("IMPRESSION_SKILL_HEALTH_X2"); }
void TrackingManager::ImpressionSkillCoinX2() { Send("IMPRESSION_SKILL_COIN_X2"); }
void TrackingManager::ImpressionSkillLightning() { Send("IMPRESSION_SKILL_LIGHTNING"); }
void TrackingManager::ImpressionSkillShadowSlash() { Send("IMPRESSION_SKILL_SHADOWSLASH"); }
void TrackingManager::ImpressionLevelSelect() { Send("IMPRESSION_LEVEL_SELECT"); }
void TrackingManager::TapGetLuckySpin() { Send("TAP_GET_LUCKY_SPIN"); }
void TrackingManager::ImpressionCheckpointReward() { Send("IMPRESSION_CHECKPOINT_REWARD"); }
void TrackingManager::BackHome() { Send("IMPRESSION_BACK_HOME"); }
void TrackingManager::LuckySpinX2() { Send("WATCH_AD_LUCKY_SPIN_X2"); }
void TrackingManager::SkipMission() { Send("WATCH_AD_SKIP_MISSION"); }
void TrackingManager::DailyRewardX2() { Send("WATCH_AD_DAILY_REWARD_X2"); }
void TrackingManager::LoadingStart() { Send("LOADING_START"); }
void TrackingManager::LoadingEnd() { Send("LOADING_FINISH"); }
void TrackingManager::WatchAdsGoldPotion() { Send("WATCH_AD_INGAME_GOLD_POTION"); }
void TrackingManager::WatchAdsIngameTeleport() { Send("WATCH_AD_INGAME_COIN_TELEPORT"); }
// These four names are lower case, unlike their neighbours, and Send passes them on unchanged.
void TrackingManager::InterstitialShow() { Send("interstial_show"); }
void TrackingManager::InterstitialComplete() { Send("interstial_show_completed"); }
void TrackingManager::VideoRewardShow() { Send("rewarded_show"); }
void TrackingManager::VideoRewardComplete() { Send("rewarded_show_complete"); }

// Upper-cases the suffix, so "home" gives INTERSTITIAL_HOME.
void TrackingManager::ShowInterstitial(const std::string& name) { Send("INTERSTITIAL_" + Strings::ToUpperAscii(name)); }
// The suffix keeps its case here: "magnet" gives WATCH_AD_BUY_BOOSTER_magnet.
void TrackingManager::WatchAdsBuyBooster(const std::string& boosterName) { Send("WATCH_AD_BUY_BOOSTER_" + boosterName); }
// The key is the complete event name, with no prefix added.
void TrackingManager::Impression(const std::string& key) { Send(key); }

// SendLevel converts the pair with RunningLevel at the time of the call, so the queued entry
// already holds the final number.
void TrackingManager::StartLevel(int level, int world) { SendLevel("LEVEL_START", level, world); }
void TrackingManager::CompleteLevel(int level, int world) { SendLevel("COMPLETE_LEVEL", level, world); }
void TrackingManager::FailLevel(int level, int world) { SendLevel("FAIL_LEVEL", level, world); }
void TrackingManager::ReviveLevel(int level, int world) { SendLevel("WATCH_AD_REVIVE", level, world); }
void TrackingManager::SkipLevelHome(int level, int world) { SendLevel("WATCH_AD_SKIP_LEVEL", level, world); }
void TrackingManager::SkipLevelInGame(int level, int world) { SendLevel("WATCH_AD_INGAME_SKIP_LEVEL", level, world); }
void TrackingManager::ImpressionNPCSaler(int level, int world) { SendLevel("IMPRESSION_INGAME_NPC_SALER", level, world); }
void TrackingManager::ShowInterstitialShopIngame(int level, int world) { SendLevel("INTERSTITIAL_CHECK_POINT_SHOP", level, world); }
void TrackingManager::WatchAdsGameDuvAduv(int level, int world) { SendLevel("WATCH_AD_INGAME_X4_SIZE", level, world); }
void TrackingManager::CutsceneBoardSave(int level, int world) { SendLevel("IMPRESSION_INGAME_CUTSCENE_BOARD_SAVE", level, world); }

// The boss events skip RunningLevel, so the index reaches the services as the caller gave it.
void TrackingManager::CompleteBossLevel(int levelIndex) { Send("COMPLETE_BOSS_LEVEL", {{PARAM_GAME_LEVEL, int64_t(levelIndex)}}); }
void TrackingManager::PlayBoss(int levelIndex) { Send("INTERSTITIAL_PLAY_BOSSES", {{PARAM_GAME_LEVEL, int64_t(levelIndex)}}); }
// The level is text here, so analytics receives "game_level" as a string, not as the number the
// other level events carry.
void TrackingManager::WatchAdsDoCutScene(const std::string& level) { Send("WATCH_AD_CUTSCENE_BOARD_BUTTON_ADS", {{PARAM_GAME_LEVEL, level}}); }

void TrackingManager::IngameAction(const std::string& key) { Send("INGAME_ACTION", {{PARAM_INGAME_ACTION, key}}); }
void TrackingManager::UnlockSkin(const std::string& skinId) { Send("UNLOCK_SKIN", {{PARAM_SKIN, skinId}}); }
void TrackingManager::TrySkinAdsInGame(const std::string& skin) { Send("WATCH_AD_INGAME_TRY_SKIN", {{PARAM_SKIN, skin}}); }
void TrackingManager::TryWeaponAdsInGame(const std::string& weapon) { Send("WATCH_AD_INGAME_TRY_WEAPON", {{PARAM_WEAPON, weapon}}); }
void TrackingManager::TryComboAdsInGame(const std::string& skin, const std::string& weapon) { Send("WATCH_AD_INGAME_TRY_COMBO", {{PARAM_SKIN, skin}, {PARAM_WEAPON, weapon}}); }
void TrackingManager::WatchAdsKeepCombo(const std::string& skin, const std::string& weapon) { Send("WATCH_AD_KEEP_COMBO", {{PARAM_SKIN, skin}, {PARAM_WEAPON, weapon}}); }
void TrackingManager::BuyCombo(const std::string& skin, const std::string& weapon) { Send("BUY_KEEP_COMBO", {{PARAM_SKIN, skin}, {PARAM_WEAPON, weapon}}); }
void TrackingManager::ImpressionIdleChestIngame(int chestIndex) { Send("IMPRESSION_IDLE_CHEST_INGAME", {{PARAM_IDLE_CHEST_INGAME, int64_t(chestIndex)}}); }
void TrackingManager::BuyItemShopIngame(int value) { Send("WATCH_AD_BUY_SHOP_INGAME", {{PARAM_VALUE, int64_t(value)}}); }
// clang-format on

void TrackingManager::AdsImpression(const std::optional<AdImpression>& impression) {
    // Returning ahead of m_api means a missing impression does not create the component either.
    if (!impression)
        return;
    const AdImpression& imp = *impression;
    // An impression without a revenue figure is still reported, with the amount 0.
    const double revenue = imp.revenue.value_or(0);
    const std::string vendor = Sdk::Ads().VendorName();
    TrackingManager* t = m_api();
    // Queued directly, not through Send, because Send would also put the event in the attribution
    // queue, and that half is sent separately below.
    t->AnalyticsLogEvent("ad_impression", std::vector<Param>{{"ad_platform", vendor},
                                                             {"ad_source", imp.adNetwork},
                                                             {"ad_unit_name", imp.adUnit},
                                                             {"ad_format", imp.instanceName},
                                                             {"currency", std::string("USD")},
                                                             {"value", revenue},
                                                             {"precision", imp.precision}});
    // A second, shorter event with the same amount, so one impression takes two places in the
    // analytics queue and two frames of the pump.
    t->AnalyticsLogEvent("ad_impression_orvik",
                         std::vector<Param>{{"currency", std::string("USD")}, {"value", revenue}});
    // The attribution half goes out at once, ready or not.
    const std::string revenueText = Strings::FormatDouble(revenue);
    // Bypassing the queue, this can reach the service ahead of attribution events raised earlier
    // that still wait for the pump.
    Sdk::Attribution().SendEvent("ad_impression", {{"ad_platform", vendor},
                                                   {"ad_source", imp.adNetwork},
                                                   {"ad_unit_name", imp.adUnit},
                                                   {"ad_format", imp.instanceName},
                                                   {"currency", "USD"},
                                                   {"value", revenueText},
                                                   {"precision", imp.precision}});
    // The revenue record takes the amount as a number, where the event above needed it as text.
    AdRevenue r;
    r.monetizationNetwork = Strings::ToLowerAscii(vendor);
    r.mediationNetwork = vendor;
    r.currency = "USD";
    r.amount = revenue;
    r.extras = {{"country", imp.country},
                {"ad_unit", imp.adFormat},
                {"ad_type", imp.adNetwork},
                {"placement", imp.placement}};
    Sdk::Attribution().LogAdRevenue(r);
}

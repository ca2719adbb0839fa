#pragma once
// The tunables the remote configuration can change without a new build: level thresholds, feature and
// advertisement switches, prices, time-outs and the interstitial interval table. Each is a static value
// that starts at its compiled-in default; at creation the values cached in the key-value store by the
// last fetch replace them; once the analytics services are up, fresh values are fetched, cached and
// announced (SystemController::configLoadedEvt). Readers read the statics when they need them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/InterstitialTimeConfig.h"
#include "platform/scene/Component.h"

class RemoteConfigService;

class RemoteConfig : public platform::Component {
public:
    static int levelShowInterstitial;        // "SHOW_INTER_AT_LEVEL": interstitials only below the frontier
    static bool useBannerAdaptive;           // "USE_BANNER_ADAPTIVE"
    static std::string levelsShowRateUsText; // "LEVELS_SHOW_RATE_US", running level numbers
    static std::vector<std::string> levelsShowRateUs;
    static int timeDelayNothanks;                         // "TIME_DELAY_NOTHANKS", milliseconds
    static bool forcePlayBegin;                           // "FORCE_PLAY_BEGIN"
    static int levelShowPopupRateUs;                      // "LEVEL_SHOW_POPUP_RATE_US"
    static bool showAdBanner;                             // "SHOW_ADS_BANNER"
    static bool showNoInternet;                           // "SHOW_NO_INTERNET"
    static bool showIntersNextLevel;                      // "SHOW_AD_INTERS_FACEBOOK"
    static int levelBackToMain;                           // "LEVEL_BACK_MAIN"
    static std::map<std::string, std::string> testLevels; // "LEVEL_TEST_LIST": level path -> replacement
    static std::string levelsShowBoosterStoreText;        // "LEVELS_SHOW_SHOP_BOOSTER"
    static std::vector<std::string> levelsShowBoosterStore;
    static std::string interstitialTimesText; // "TIME_DELAY_SHOW_INTER", the table's JSON text
    static InterstitialTimeConfig interstitialTimes;
    static bool showAppOpen;                  // "SHOW_APP_OPEN"
    static bool showIdleChestIngame;          // "SHOW_IDLE_CHEST_INGAME"
    static int levelShowButtonPause;          // "SHOW_BUTTON_PAUSE_AT_LEVEL"
    static int buttonCutsceneStyle;           // "BUTTON_AD_CUT_SCENE_STYLE"
    static bool showX4ExtendRight;            // "SHOW_X4_EXTEND_RIGHT"
    static int worldLoopBegin;                // "WORLD_LOOP_BEGIN", a world index; 0 or below: no loop
    static bool useVMask;                     // "USE_NEW_MASK"
    static int levelShowButtonBossCollection; // "LEVEL_SHOW_BTN_BOSSES"
    static int skinComboLifetime;             // "TIME_COUNTDOWN_SKIN_COMBO", seconds
    static int skinComboAdsCondition;         // "N_ADS_SKIN_COMBO"
    static std::string priceSkillStarText;    // "PRICE_SKILL_STAR"
    static std::vector<std::string> priceSkillStar;
    static std::string priceSkillCrystalText; // "PRICE_SKILL_CRYSTAL"
    static std::vector<std::string> priceSkillCrystal;
    static std::string priceSkillAdText; // "PRICE_SKILL_AD"
    static std::vector<std::string> priceSkillAd;
    static int defaultHeart;      // "NUM_DEFAULT_HEART"
    static int defaultHP;         // "NUM_DEFAULT_HP"
    static bool levelSelection;   // "LEVEL_SELECTION"
    static bool upgradeMain;      // "UPGRADE_MAIN"
    static bool upgradeCoinAd;    // "COIN_UPGRADE"
    static bool useLevelComplete; // "LEVEL_COMPLETE"

    // The service fetches go through. The platform services install theirs; when none is installed at
    // the first fetch, the desktop one (values from content/remote/remote-config.json) is used.
    static void SetService(std::shared_ptr<RemoteConfigService> service);
    static RemoteConfigService* Service();

    // Creation: keep the object across scene changes, load the cached values, listen for the start of
    // the analytics services.
    void Awake() override;

    // The cached values over the current ones, then every list and the interval table built from the
    // texts now in force.
    static void LoadLocalData();
    // The dependency check, then defaults, fetch, activation and ParseData.
    static void OnInit();
    // Applies the values the service now reads, caches them and announces them. `fetched` tells whether
    // the fetch reached the server: after a failed fetch, keys that read empty keep their values.
    static void ParseData(bool fetched);

    // The defaults handed to the service: every cached value as it stands, plus the service-only ones.
    static nlohmann::json DefaultsTable();
};

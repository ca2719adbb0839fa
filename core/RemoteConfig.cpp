/*
 * Fills the static tunables from three sources in turn: compiled defaults, values cached by an
 * earlier launch, and the remote service. One table ties most keys to their static and their kind,
 * and loading, default building and applying all walk it. Awake loads the cache before it listens
 * for the analytics event; that event starts OnInit, whose callbacks run the dependency check,
 * defaults, fetch and activation in that order. ParseData then applies the rows, saves the store
 * and announces the result. A value that cannot be read leaves the one in force.
 */
#include "core/RemoteConfig.h"

#include <algorithm>
#include <cstdint>

#include "core/LocalRemoteConfigService.h"
#include "core/RemoteConfigService.h"
#include "core/SystemController.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StoredFormats.h"
#include "platform/util/Strings.h"

using nlohmann::json;
using platform::Log;
using platform::Storage;
namespace Strings = platform::Strings;

// None of these has an initial value here; ApplyCompiledDefaults assigns them. They must stay
// above kDefaultsApplied, because initialisation runs from top to bottom within a source file and
// a string, list or map must be constructed before it is assigned.
int RemoteConfig::levelShowInterstitial;
bool RemoteConfig::useBannerAdaptive;
std::string RemoteConfig::levelsShowRateUsText;
std::vector<std::string> RemoteConfig::levelsShowRateUs;
int RemoteConfig::timeDelayNothanks;
bool RemoteConfig::forcePlayBegin;
int RemoteConfig::levelShowPopupRateUs;
bool RemoteConfig::showAdBanner;
bool RemoteConfig::showNoInternet;
bool RemoteConfig::showIntersNextLevel;
int RemoteConfig::levelBackToMain;
std::map<std::string, std::string> RemoteConfig::testLevels;
std::string RemoteConfig::levelsShowBoosterStoreText;
std::vector<std::string> RemoteConfig::levelsShowBoosterStore;
std::string RemoteConfig::interstitialTimesText;
InterstitialTimeConfig RemoteConfig::interstitialTimes;
bool RemoteConfig::showAppOpen;
bool RemoteConfig::showIdleChestIngame;
int RemoteConfig::levelShowButtonPause;
int RemoteConfig::buttonCutsceneStyle;
bool RemoteConfig::showX4ExtendRight;
int RemoteConfig::worldLoopBegin;
bool RemoteConfig::useVMask;
int RemoteConfig::levelShowButtonBossCollection;
int RemoteConfig::skinComboLifetime;
int RemoteConfig::skinComboAdsCondition;
std::string RemoteConfig::priceSkillStarText;
std::vector<std::string> RemoteConfig::priceSkillStar;
std::string RemoteConfig::priceSkillCrystalText;
std::vector<std::string> RemoteConfig::priceSkillCrystal;
std::string RemoteConfig::priceSkillAdText;
std::vector<std::string> RemoteConfig::priceSkillAd;
int RemoteConfig::defaultHeart;
int RemoteConfig::defaultHP;
bool RemoteConfig::levelSelection;
bool RemoteConfig::upgradeMain;
bool RemoteConfig::upgradeCoinAd;
bool RemoteConfig::useLevelComplete;

namespace {
constexpr const char* kTag = "remote";
constexpr const char* KEY_TEST_LIST = "LEVEL_TEST_LIST";
constexpr const char* TEST_KEY_PREFIX = "LEVEL_TEST_";
// The booster-shop levels the service answers when the server has none.
constexpr const char* SERVICE_DEFAULT_BOOSTER_LEVELS = "6,9";

std::shared_ptr<RemoteConfigService> s_service;
// Set by the first OnInit and not cleared when the check or the fetch fails, so a failure is not
// retried during the launch.
bool s_initStarted = false;

// How a key is read and applied.
enum class Kind {
    Int,      // whole number, taken into the 32-bit range
    Flag,     // true or false
    TextList, // comma list kept with its text; cached as text
    TestList, // names of the keys that map level paths to test levels
    Booster,  // comma list, not cached
    Interval, // JSON interval table, cached as text
    Price,    // comma list whose empty server value keeps the current prices, not cached
};

// One row of the table. Only the pointers its kind uses are set: number for Int, flag for Flag,
// text and list for TextList, Booster and Price, text alone for Interval, and none for TestList.
// The code dereferences them by kind without a null check, so a new row must fill the right ones.
struct Entry {
    // Names the value both at the service and in the store, so renaming it also abandons what
    // earlier launches cached.
    const char* key;
    Kind kind;
    // Marks a value that is written to the store when applied and read back by LoadLocalData.
    // Cached numbers and flags are also handed to the service as its defaults.
    bool cached;
    int* number = nullptr;
    bool* flag = nullptr;
    std::string* text = nullptr;
    std::vector<std::string>* list = nullptr;
};

using R = RemoteConfig;
// In the order a fetch applies them.
const Entry kTable[] = {
    {"SHOW_INTER_AT_LEVEL", Kind::Int, true, &R::levelShowInterstitial},
    {"USE_BANNER_ADAPTIVE", Kind::Flag, false, nullptr, &R::useBannerAdaptive},
    {"LEVELS_SHOW_RATE_US", Kind::TextList, true, nullptr, nullptr, &R::levelsShowRateUsText,
     &R::levelsShowRateUs},
    {"TIME_DELAY_NOTHANKS", Kind::Int, true, &R::timeDelayNothanks},
    {"FORCE_PLAY_BEGIN", Kind::Flag, true, nullptr, &R::forcePlayBegin},
    {"LEVEL_SHOW_POPUP_RATE_US", Kind::Int, true, &R::levelShowPopupRateUs},
    {"SHOW_ADS_BANNER", Kind::Flag, true, nullptr, &R::showAdBanner},
    {"SHOW_NO_INTERNET", Kind::Flag, true, nullptr, &R::showNoInternet},
    {"SHOW_AD_INTERS_FACEBOOK", Kind::Flag, true, nullptr, &R::showIntersNextLevel},
    {"LEVEL_BACK_MAIN", Kind::Int, true, &R::levelBackToMain},
    {KEY_TEST_LIST, Kind::TestList, false},
    {"LEVELS_SHOW_SHOP_BOOSTER", Kind::Booster, false, nullptr, nullptr, &R::levelsShowBoosterStoreText,
     &R::levelsShowBoosterStore},
    {"TIME_DELAY_SHOW_INTER", Kind::Interval, true, nullptr, nullptr, &R::interstitialTimesText},
    {"SHOW_APP_OPEN", Kind::Flag, true, nullptr, &R::showAppOpen},
    {"SHOW_IDLE_CHEST_INGAME", Kind::Flag, true, nullptr, &R::showIdleChestIngame},
    {"SHOW_BUTTON_PAUSE_AT_LEVEL", Kind::Int, true, &R::levelShowButtonPause},
    {"BUTTON_AD_CUT_SCENE_STYLE", Kind::Int, true, &R::buttonCutsceneStyle},
    {"SHOW_X4_EXTEND_RIGHT", Kind::Flag, true, nullptr, &R::showX4ExtendRight},
    {"WORLD_LOOP_BEGIN", Kind::Int, true, &R::worldLoopBegin},
    {"USE_NEW_MASK", Kind::Flag, true, nullptr, &R::useVMask},
    {"LEVEL_SHOW_BTN_BOSSES", Kind::Int, true, &R::levelShowButtonBossCollection},
    {"TIME_COUNTDOWN_SKIN_COMBO", Kind::Int, true, &R::skinComboLifetime},
    {"N_ADS_SKIN_COMBO", Kind::Int, true, &R::skinComboAdsCondition},
    {"PRICE_SKILL_STAR", Kind::Price, false, nullptr, nullptr, &R::priceSkillStarText, &R::priceSkillStar},
    {"PRICE_SKILL_CRYSTAL", Kind::Price, false, nullptr, nullptr, &R::priceSkillCrystalText,
     &R::priceSkillCrystal},
    {"PRICE_SKILL_AD", Kind::Price, false, nullptr, nullptr, &R::priceSkillAdText, &R::priceSkillAd},
    {"NUM_DEFAULT_HEART", Kind::Int, true, &R::defaultHeart},
    {"NUM_DEFAULT_HP", Kind::Int, true, &R::defaultHP},
    {"LEVEL_SELECTION", Kind::Flag, true, nullptr, &R::levelSelection},
    {"UPGRADE_MAIN", Kind::Flag, true, nullptr, &R::upgradeMain},
    {"COIN_UPGRADE", Kind::Flag, true, nullptr, &R::upgradeCoinAd},
    {"LEVEL_COMPLETE", Kind::Flag, true, nullptr, &R::useLevelComplete},
};

// The compiled-in values; the lists are built from their texts at creation.
void ApplyCompiledDefaults() {
    // A new tunable needs its value here as well as a row in the table, since this function also
    // runs from the reset callback below and must leave nothing from the previous state.
    R::levelShowInterstitial = 1;
    R::useBannerAdaptive = true;
    R::levelsShowRateUsText = "";
    R::levelsShowRateUs.clear();
    R::timeDelayNothanks = 2000;
    R::forcePlayBegin = true;
    R::levelShowPopupRateUs = -1;
    R::showAdBanner = false;
    R::showNoInternet = true;
    R::showIntersNextLevel = true;
    R::levelBackToMain = 5;
    R::testLevels.clear();
    R::levelsShowBoosterStoreText = SERVICE_DEFAULT_BOOSTER_LEVELS;
    R::levelsShowBoosterStore.clear();
    R::interstitialTimesText = "";
    R::interstitialTimes = {};
    R::showAppOpen = false;
    R::showIdleChestIngame = true;
    R::levelShowButtonPause = 3;
    R::buttonCutsceneStyle = 0;
    R::showX4ExtendRight = false;
    R::worldLoopBegin = -1;
    R::useVMask = false;
    R::levelShowButtonBossCollection = 9;
    R::skinComboLifetime = 86400;
    R::skinComboAdsCondition = 3;
    R::priceSkillStarText = "3,6,9,12,15,18";
    R::priceSkillStar.clear();
    R::priceSkillCrystalText = "3,6,9,12,15,18";
    R::priceSkillCrystal.clear();
    R::priceSkillAdText = "3,3,5,5,10,10";
    R::priceSkillAd.clear();
    R::defaultHeart = 3;
    R::defaultHP = 200;
    R::levelSelection = true;
    R::upgradeMain = true;
    R::upgradeCoinAd = true;
    R::useLevelComplete = false;
}

// The lambda runs once during static initialisation, so the defaults are in place without any
// call. The callback it registers restores the same state later: defaults back, service dropped
// and a new fetch allowed.
const bool kDefaultsApplied = [] {
    ApplyCompiledDefaults();
    platform::Statics::Register([] {
        ApplyCompiledDefaults();
        s_service.reset();
        s_initStarted = false;
    });
    return true;
}();

// The entries of a comma list, each trimmed; blank entries carry nothing and are left out.
std::vector<std::string> SplitValues(const std::string& text) {
    // " 6, ,9" gives "6" and "9"; a text of blanks and commas gives an empty list.
    std::vector<std::string> out;
    for (const std::string& item : Strings::Split(text, ',')) {
        std::string trimmed = Strings::Trim(item);
        if (!trimmed.empty())
            out.push_back(std::move(trimmed));
    }
    return out;
}

// The table of a text; an empty text is no table. A malformed one is reported and changes nothing.
void ApplyIntervalText(const std::string& text, bool cache) {
    if (text.empty())
        return;
    // Parsing comes before any assignment, so a bad text leaves both the table and its text
    // untouched. Only a text that parsed reaches the store.
    auto table = InterstitialTimeConfig::Parse(text, "remote value TIME_DELAY_SHOW_INTER");
    if (!table) {
        Log::Warn(kTag, "TIME_DELAY_SHOW_INTER is not a valid table; the table in force is kept");
        return;
    }
    R::interstitialTimes = std::move(*table);
    R::interstitialTimesText = text;
    // LoadLocalData passes false because its text has just come from the store.
    if (cache)
        Storage::Current().SetString("TIME_DELAY_SHOW_INTER", text);
}

void ApplyTestList(const RemoteConfigService& service, const std::string& names) {
    // The map is rebuilt from nothing, so a mapping that is no longer listed disappears.
    R::testLevels.clear();
    std::string trimmed = Strings::Trim(names);
    if (trimmed.empty())
        return;
    for (const std::string& name : SplitValues(trimmed)) {
        // Each listed name is itself a remote key whose value is the replacement level. A name
        // with a blank value is skipped.
        std::string target = Strings::Trim(service.GetValue(name).AsString());
        if (target.empty())
            continue;
        // The map is keyed by what follows the prefix: "LEVEL_TEST_abc" is filed under "abc". A
        // name without the prefix is used whole.
        std::string path = Strings::StartsWith(name, TEST_KEY_PREFIX)
                               ? name.substr(std::string(TEST_KEY_PREFIX).size())
                               : name;
        // A name listed twice keeps its first mapping.
        if (!R::testLevels.emplace(path, target).second)
            Log::Warn(kTag, "{0} names {1} twice; the first mapping is kept", KEY_TEST_LIST, name);
    }
}

void ApplyEntry(const RemoteConfigService& service, const Entry& e, bool fetched) {
    // Applies one row: it reads the key from the service, converts it by kind, changes the static
    // and, for cached rows, the store. ParseData calls it inside a transaction, so the writes of
    // all rows belong together.
    platform::KvStore& store = Storage::Current();
    RemoteValue value = service.GetValue(e.key);
    // Nothing is known for the key (no server value and no default): whatever is in force stays.
    if (value.source == RemoteValueSource::Static)
        return;
    switch (e.kind) {
    case Kind::Int: {
        // The range is narrowed before the cast, so 3000000000 becomes 2147483647 instead of
        // wrapping to a negative number.
        auto v = value.AsInt64();
        if (!v) {
            Log::Warn(kTag, "{0} = {1} is not a whole number; {2} is kept", e.key, value.AsString(),
                      *e.number);
            return;
        }
        *e.number = int(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX));
        // The clamped number is stored, so the next launch starts from the same value this run
        // uses.
        if (e.cached)
            store.SetInt(e.key, *e.number);
        return;
    }
    case Kind::Flag: {
        auto v = value.AsBool();
        if (!v) {
            Log::Warn(kTag, "{0} = {1} is not a flag; {2} is kept", e.key, value.AsString(), *e.flag);
            return;
        }
        *e.flag = *v;
        if (e.cached)
            platform::StoredFormats::SetFlag(store, e.key, *v);
        return;
    }
    case Kind::TextList: {
        // After a successful fetch an empty text is a real answer: it empties the list, and the
        // empty text is cached too.
        std::string text = Strings::Trim(value.AsString());
        // After a failed fetch an empty answer is no answer: the cached list stays.
        if (text.empty() && !fetched)
            return;
        *e.text = text;
        *e.list = SplitValues(text);
        if (e.cached)
            store.SetString(e.key, text);
        return;
    }
    case Kind::TestList:
        ApplyTestList(service, value.AsString());
        return;
    // Follows the rule of TextList but never touches the store, so each launch starts again from
    // the compiled "6,9" until a fetch is applied.
    case Kind::Booster: {
        std::string text = Strings::Trim(value.AsString());
        if (text.empty() && !fetched)
            return;
        *e.text = text;
        *e.list = SplitValues(text);
        return;
    }
    case Kind::Interval: {
        std::string text = value.AsString(); // kept untrimmed
        if (text.empty()) {
            // The server cleared the table: the empty text is cached for the next launch, and the table
            // in force stays for this run. After a failed fetch the cached text stays as well.
            if (!fetched)
                return;
            // On the next launch LoadLocalData finds the empty text, ApplyIntervalText returns at
            // once, and the compiled table applies.
            R::interstitialTimesText.clear();
            store.SetString(e.key, "");
            return;
        }
        ApplyIntervalText(text, e.cached);
        return;
    }
    case Kind::Price: {
        std::string text = Strings::Trim(value.AsString());
        // Unlike the other lists, an empty value is ignored even after a successful fetch, so
        // prices cannot be cleared remotely. The list is rebuilt either way and so always matches
        // the text in force.
        if (!text.empty())
            *e.text = text;
        *e.list = SplitValues(*e.text);
        return;
    }
    }
}
} // namespace

void RemoteConfig::SetService(std::shared_ptr<RemoteConfigService> service) {
    // To be used for the fetch, a service must be installed before OnInit first runs. Replacing it
    // while a fetch is under way would make ParseData read the new one, since it asks Service()
    // again.
    s_service = std::move(service);
}

RemoteConfigService* RemoteConfig::Service() {
    // The caller does not own the result, and it is null until a service is installed or OnInit
    // creates the local one.
    return s_service.get();
}

void RemoteConfig::Awake() {
    platform::Scene::Get().MarkPersistent(&gameObject());
    // Must come before the event can reach OnInit, because DefaultsTable hands the service the
    // values in force at that moment.
    LoadLocalData();
    Listen(SystemController::initAnalyticsEvent, [] { OnInit(); });
}

void RemoteConfig::LoadLocalData() {
    // Each read passes the current value as its fallback, so a key absent from the store changes
    // nothing. The second pass covers uncached lists as well: the star prices "3,6,9,12,15,18"
    // become six entries here.
    const platform::KvStore& store = Storage::Current();
    for (const Entry& e : kTable) {
        if (!e.cached)
            continue;
        switch (e.kind) {
        case Kind::Int:
            *e.number = store.GetInt(e.key, *e.number);
            break;
        case Kind::Flag:
            *e.flag = platform::StoredFormats::GetFlag(store, e.key, *e.flag);
            break;
        case Kind::TextList:
            *e.text = store.GetString(e.key, *e.text);
            break;
        case Kind::Interval:
            // Parsed below; a cached text that is not a table leaves the empty table in force.
            ApplyIntervalText(store.GetString(e.key, *e.text), false);
            break;
        // Test levels, booster levels and prices are not cached, so their rows were already
        // skipped above.
        default:
            break;
        }
    }
    // Every list from the text now in force, so readers never see an empty list before the first fetch.
    for (const Entry& e : kTable)
        if (e.list)
            *e.list = SplitValues(*e.text);
}

json RemoteConfig::DefaultsTable() {
    // Built from the statics and not from the compiled numbers, so the last cached value is what
    // the service falls back on: with 7 cached for LEVEL_BACK_MAIN the default sent is 7, not 5.
    json defaults = json::object();
    for (const Entry& e : kTable) {
        if (!e.cached)
            continue;
        if (e.kind == Kind::Int)
            defaults[e.key] = *e.number;
        else if (e.kind == Kind::Flag)
            defaults[e.key] = *e.flag;
        // The list texts and the interval table have no default: the server's or nothing.
    }
    defaults[KEY_TEST_LIST] = "";
    // These rows are uncached and so left out by the loop; their defaults are fixed here and do
    // not follow the statics.
    defaults["LEVELS_SHOW_SHOP_BOOSTER"] = SERVICE_DEFAULT_BOOSTER_LEVELS;
    // Differs from the compiled start, which is true: the static keeps true until a value from the
    // service is applied.
    defaults["USE_BANNER_ADAPTIVE"] = false;
    return defaults;
}

void RemoteConfig::OnInit() {
    // One fetch per launch, however many instances listen.
    if (s_initStarted)
        return;
    // Set before the asynchronous work begins, so a second event arriving while the check is still
    // running starts nothing.
    s_initStarted = true;
    if (!s_service)
        s_service = std::make_shared<LocalRemoteConfigService>();
    // The callbacks hold their own share of the service, which keeps it alive until they are done
    // even if SetService replaces the static one meanwhile.
    std::shared_ptr<RemoteConfigService> service = s_service;
    service->CheckDependencies([service](bool available) {
        if (!available) {
            // This path ends before ParseData, so no value changes and LoadConfigSuccess is not
            // called from here.
            SystemVariable::analyticsReady = false;
            Log::Warn(kTag, "The analytics services are not available; the cached values stay in force");
            return;
        }
        SystemVariable::analyticsReady = true;
        // The defaults go in before the fetch, so that keys the server leaves out already have a
        // value when ParseData reads them.
        service->SetDefaults(DefaultsTable());
        service->Fetch([service](bool fetched) {
            if (!fetched)
                Log::Info(kTag, "The fetch failed; the last activated values or the defaults apply");
            // Activation runs after a failed fetch too, and its own result is ignored. The fetch
            // result is passed on because ApplyEntry needs it to tell a list the server emptied
            // from one that never arrived.
            service->Activate([fetched](bool) { ParseData(fetched); });
        });
    });
}

void RemoteConfig::ParseData(bool fetched) {
    RemoteConfigService* service = Service();
    // Without a service nothing is applied, saved or announced.
    if (!service)
        return;
    // One transaction groups the store writes of all rows. The statics themselves change one by
    // one, in table order.
    Storage::Current().Transaction([&] {
        for (const Entry& e : kTable)
            ApplyEntry(*service, e, fetched);
    });
    Storage::Current().Save();
    // Comes last, so whoever reacts to the announcement reads the statics with every row already
    // applied.
    SystemController::LoadConfigSuccess();
}

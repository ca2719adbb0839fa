/*
 * Keeps the player's profile and the state of the current run in static fields, and moves the
 * profile to and from the key-value store. LoadUserInfo fills the fields, the setters change them
 * in memory, and SaveAllInfo then writes the whole profile in one transaction. For that reason
 * loading must come before any setter: an earlier save would replace the stored profile with the
 * start values below. Run state such as gameInfo, levelResult and the tried skin is not written by
 * SaveAllInfo; InitGameInfo renews it for each run.
 */
#include "core/MainModel.h"

#include <algorithm>
#include <cstdint>

#include "core/ConfigLoader.h"
#include "core/DailyMissionsManager.h"
#include "core/GameConstant.h"
#include "core/PlayerPrefController.h"
#include "core/RemoteConfig.h"
#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StoredFormats.h"

using platform::KvStore;
using platform::Log;
using platform::Storage;
namespace Stored = platform::StoredFormats;

// These start values hold only until LoadUserInfo runs, and ResetStatics repeats them. A new field
// needs its value in both places.
bool MainModel::paused = false;
bool MainModel::readyToCheckInternet = false;
SceneType MainModel::currentSceneType = SceneType::Game;
std::string MainModel::currentSkin;
std::string MainModel::currentWeapon;
std::string MainModel::trySkin;
std::string MainModel::tryWeapon;
bool MainModel::hasTriedSkin = false;
std::string MainModel::availableSkinToUnlock;
std::string MainModel::availableWeaponToUnlock;
int MainModel::totalCoin = 0;
// Zero until the profile is loaded; a new player's hearts come from DEFAULT_HEART in LoadUserInfo.
int MainModel::totalHeart = 0;
int MainModel::totalCrystal = 0;
int MainModel::totalStar = 0;
int MainModel::availableComboAdsWatched = 0;
bool MainModel::buttonKeepSkinIntroduced = false;
int MainModel::extraHP = 0;
int MainModel::extraCoin = 0;
int MainModel::extraDamage = 0;
std::optional<LightningInfo> MainModel::lightningInfo;
std::vector<std::string> MainModel::unlockedSkins;
std::vector<std::string> MainModel::unlockedWeapons;
std::vector<std::string> MainModel::unlockedUpgrades;
std::vector<std::string> MainModel::equipedWeapons;
std::vector<std::string> MainModel::bossCollection;
// The boss whose unlock notification is pending, empty when there is none. UpdateBossCollection
// sets it and ClearNotiBossUnlock empties it.
std::string MainModel::newBossUnlock;
// Null until the first InitGameInfo, so ResetSavePoint and SaveCollectedStars test it before use.
std::shared_ptr<GameInfo> MainModel::gameInfo;
std::shared_ptr<LevelResult> MainModel::levelResult;
// Furthest world and level started since the last reset. InitGameInfo raises the pair;
// LoadUserInfo and SaveAllInfo do not handle it.
int MainModel::highestLevel = 0;
int MainModel::highestWorld = 0;
bool MainModel::inCutscene = false;
bool MainModel::hasBonusLevelCoin = false;
bool MainModel::skinComboJustShowed = false;
// A request to leave out one interstitial; MainController::TransitionSceneGame clears it when it
// starts a level.
bool MainModel::disableIntersNextLevel = false;

namespace {
constexpr const char* kTag = "profile";

// The profile's keys. "equiqed-weapons" is spelled so in every stored profile.
constexpr const char* KEY_CURRENT_SKIN = "current-skin";
constexpr const char* KEY_UNLOCK_SKINS = "unlock-skins";
constexpr const char* KEY_CURRENT_WEAPON = "current-weapon";
constexpr const char* KEY_UNLOCK_WEAPONS = "unlock-weapons";
constexpr const char* KEY_UNLOCK_UPGRADES = "unlock-upgrades";
constexpr const char* KEY_EQUIPED_WEAPONS = "equiqed-weapons";
constexpr const char* KEY_SKIN_TO_COLLECT = "available-skin-to-collect";
constexpr const char* KEY_WEAPON_TO_COLLECT = "available-weapon-to-collect";
constexpr const char* KEY_COMBO_ADS_WATCHED = "available-combo-ads-watched";
constexpr const char* KEY_BOSS_COLLECTION = "boss-collection";
constexpr const char* KEY_NEW_BOSS_UNLOCK = "new-boss-unlock";
constexpr const char* KEY_USER_HEART = "user-heart";
constexpr const char* KEY_USER_CRYSTAL = "user-crystal";
constexpr const char* KEY_USER_COIN = "user-coin";
constexpr const char* KEY_USER_STAR = "user-star";
constexpr const char* KEY_KEEP_COMBO_INTRODUCED = "introduced-button-keep-combo";
// The combo offer's timer, owned by the offer screens; the profile only clears it.
constexpr const char* KEY_KEEP_SKIN_COUNTDOWN = "keep-skin-countdown-time";
constexpr const char* KEY_KEEP_SKIN_START = "keep-skin-start-time";

// Applies only when the store has no heart count yet. A player who has used up the hearts has a
// stored 0 and keeps it.
constexpr int DEFAULT_HEART = 3;

// Exact, case-sensitive comparison. The purchase and collection methods use it to keep their lists
// free of duplicates.
bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// An empty text is an empty list for these keys (the others keep one empty entry, as they always did).
std::vector<std::string> ListOrEmpty(const std::string& text) {
    // Without this test a new profile would get one nameless entry in its upgrades and its boss
    // collection.
    if (text.empty())
        return {};
    return Stored::SplitList(text);
}

// Returns the fields to their start values in memory only; the stored profile is untouched, so
// LoadConfig has to run again before the next save.
void ResetStatics() {
    MainModel::paused = false;
    MainModel::readyToCheckInternet = false;
    MainModel::currentSceneType = SceneType::Game;
    MainModel::currentSkin.clear();
    MainModel::currentWeapon.clear();
    MainModel::trySkin.clear();
    MainModel::tryWeapon.clear();
    MainModel::hasTriedSkin = false;
    MainModel::availableSkinToUnlock.clear();
    MainModel::availableWeaponToUnlock.clear();
    MainModel::totalCoin = MainModel::totalHeart = MainModel::totalCrystal = MainModel::totalStar = 0;
    MainModel::availableComboAdsWatched = 0;
    MainModel::buttonKeepSkinIntroduced = false;
    MainModel::extraHP = MainModel::extraCoin = MainModel::extraDamage = 0;
    MainModel::lightningInfo.reset();
    MainModel::unlockedSkins.clear();
    MainModel::unlockedWeapons.clear();
    MainModel::unlockedUpgrades.clear();
    MainModel::equipedWeapons.clear();
    MainModel::bossCollection.clear();
    MainModel::newBossUnlock.clear();
    MainModel::gameInfo.reset();
    // Drops only this reference: a view that still holds the result keeps it alive.
    MainModel::levelResult.reset();
    MainModel::highestLevel = MainModel::highestWorld = 0;
    MainModel::inCutscene = false;
    MainModel::hasBonusLevelCoin = false;
    MainModel::skinComboJustShowed = false;
    MainModel::disableIntersNextLevel = false;
}

// The comma expression performs the registration and then yields true, which gives the call a
// place to run during static initialization.
const bool kResetRegistered = (platform::Statics::Register(ResetStatics), true);
} // namespace

// Saving right after loading puts the defaults of missing keys into the store, so a first start
// leaves a complete profile behind.
void MainModel::LoadConfig() {
    LoadUserInfo();
    SaveAllInfo();
}

// Each key read here has its counterpart in SaveAllInfo. A field added to only one of them would
// be lost on restart or never written.
void MainModel::LoadUserInfo() {
    const KvStore& store = Storage::Current();
    currentSkin = store.GetString(KEY_CURRENT_SKIN, GameConstant::DEFAULT_SKIN);
    // Uses the same default as the current skin, so a new player owns the skin being worn. The
    // weapon lines below follow the same pattern.
    unlockedSkins = Stored::GetList(store, KEY_UNLOCK_SKINS, GameConstant::DEFAULT_SKIN);
    currentWeapon = store.GetString(KEY_CURRENT_WEAPON, GameConstant::DEFAULT_WEAPON);
    unlockedWeapons = Stored::GetList(store, KEY_UNLOCK_WEAPONS, GameConstant::DEFAULT_WEAPON);
    unlockedUpgrades = ListOrEmpty(store.GetString(KEY_UNLOCK_UPGRADES, ""));
    equipedWeapons = Stored::GetList(store, KEY_EQUIPED_WEAPONS, GameConstant::DEFAULT_EQUIPED_WEAPON);
    availableSkinToUnlock = store.GetString(KEY_SKIN_TO_COLLECT, "");
    availableWeaponToUnlock = store.GetString(KEY_WEAPON_TO_COLLECT, "");
    availableComboAdsWatched = store.GetInt(KEY_COMBO_ADS_WATCHED, 0);
    bossCollection = ListOrEmpty(store.GetString(KEY_BOSS_COLLECTION, ""));
    newBossUnlock = store.GetString(KEY_NEW_BOSS_UNLOCK, "");
    totalHeart = store.GetInt(KEY_USER_HEART, DEFAULT_HEART);
    totalCrystal = store.GetInt(KEY_USER_CRYSTAL, 0);
    totalCoin = store.GetInt(KEY_USER_COIN, 0);
    totalStar = store.GetInt(KEY_USER_STAR, 0);
    buttonKeepSkinIntroduced = Stored::GetFlag(store, KEY_KEEP_COMBO_INTRODUCED, false);
}

// Runs the caller's writes as one unit. A failure is only logged and the method returns nothing,
// so callers cannot react to it, and fields already changed in memory stay changed.
void MainModel::WriteFinish(const std::function<void()>& writes) {
    if (!Storage::Current().Transaction(writes))
        Log::Error(kTag, "The end of the level could not be written; the stored progress is kept");
}

// The setters of the profile end here. Each call writes the full set of fields, so a change that
// failed to commit is still in memory and goes out with the next successful save.
void MainModel::SaveAllInfo() {
    KvStore& store = Storage::Current();
    // One transaction: a crash mid-write leaves the previous profile whole. The order is the stored
    // profile's own and is kept.
    bool committed = store.Transaction([&store] {
        store.SetString(KEY_CURRENT_SKIN, currentSkin);
        store.SetString(KEY_CURRENT_WEAPON, currentWeapon);
        Stored::SetList(store, KEY_UNLOCK_SKINS, unlockedSkins);
        Stored::SetList(store, KEY_UNLOCK_WEAPONS, unlockedWeapons);
        Stored::SetList(store, KEY_EQUIPED_WEAPONS, equipedWeapons);
        store.SetString(KEY_SKIN_TO_COLLECT, availableSkinToUnlock);
        store.SetString(KEY_WEAPON_TO_COLLECT, availableWeaponToUnlock);
        store.SetInt(KEY_COMBO_ADS_WATCHED, availableComboAdsWatched);
        Stored::SetList(store, KEY_BOSS_COLLECTION, bossCollection);
        store.SetString(KEY_NEW_BOSS_UNLOCK, newBossUnlock);
        Stored::SetList(store, KEY_UNLOCK_UPGRADES, unlockedUpgrades);
        store.SetInt(KEY_USER_HEART, totalHeart);
        store.SetInt(KEY_USER_CRYSTAL, totalCrystal);
        store.SetInt(KEY_USER_COIN, totalCoin);
        store.SetInt(KEY_USER_STAR, totalStar);
        Stored::SetFlag(store, KEY_KEEP_COMBO_INTRODUCED, buttonKeepSkinIntroduced);
    });
    if (!committed)
        Log::Error(kTag, "The profile could not be written; the stored one is kept");
    // Called after the transaction has ended, whether it was committed or not.
    store.Save();
}

// Shared rule for the four totals. From a total of 50, -50 is accepted and leaves 0, while -51 is
// refused and leaves 50. Only negative amounts can be refused. The caller does the saving, and
// what is used only in the log text.
bool MainModel::ApplyToTotal(int& total, int amount, const char* what) {
    // A spend may use the whole total but never go below zero.
    if (amount < 0 && int64_t(total) + amount < 0) {
        // Widened before the sign is changed, because negating the smallest int would overflow.
        Log::Info(kTag, "A spend of {0} {1} was refused: the total is {2}", -int64_t(amount), what, total);
        return false;
    }
    // The sum is formed in 64 bits and then limited, so a large gain stops at the top: 2147483640
    // plus 100 gives 2147483647 instead of wrapping to a negative total.
    total = int(std::clamp<int64_t>(int64_t(total) + amount, INT32_MIN, INT32_MAX));
    return true;
}

// Changes and saves the total without telling any view. Code that wants the counters to follow
// goes through MainController::UpdateCoin or BonusCoin.
bool MainModel::UpdateTotalCoin(int coin) {
    if (!ApplyToTotal(totalCoin, coin, "coins"))
        return false;
    SaveAllInfo();
    return true;
}

bool MainModel::UpdateHeart(int heart) {
    if (!ApplyToTotal(totalHeart, heart, "hearts"))
        return false;
    SaveAllInfo();
    return true;
}

bool MainModel::UpdateCrystal(int crystal) {
    if (!ApplyToTotal(totalCrystal, crystal, "crystals"))
        return false;
    SaveAllInfo();
    return true;
}

bool MainModel::UpdateTotalStar(int star) {
    if (!ApplyToTotal(totalStar, star, "stars"))
        return false;
    // Reached only for an accepted change, and given the amount instead of the new total.
    DailyMissionsManager::OnStarCollect(star);
    SaveAllInfo();
    return true;
}

// Buying a skin twice is harmless: the second call returns without a write. The skin is not put
// on; that takes SetCurrentSkin.
void MainModel::BuySkin(const std::string& skin) {
    if (Holds(unlockedSkins, skin))
        return;
    unlockedSkins.push_back(skin);
    SaveAllInfo();
}

void MainModel::BuyWeapon(const std::string& weaponSkinName) {
    if (Holds(unlockedWeapons, weaponSkinName))
        return;
    unlockedWeapons.push_back(weaponSkinName);
    SaveAllInfo();
}

// Follows the pattern of BuySkin, but this list starts empty because upgrades have no default
// entry.
void MainModel::BuyUpgrade(const std::string& upgradeName) {
    if (Holds(unlockedUpgrades, upgradeName))
        return;
    unlockedUpgrades.push_back(upgradeName);
    SaveAllInfo();
}

// A definite choice ends the trial, so trySkin is cleared along with it. Whether the skin is
// unlocked is not checked.
void MainModel::SetCurrentSkin(const std::string& skin) {
    currentSkin = skin;
    trySkin.clear();
    SaveAllInfo();
}

void MainModel::SetCurrentWeapon(const std::string& weaponSkinName) {
    currentWeapon = weaponSkinName;
    tryWeapon.clear();
    SaveAllInfo();
}

void MainModel::SaveEquipWeapons(WeaponName weaponName) {
    // The stored form is the text from EnumName. If that text changed for a weapon, entries in
    // existing profiles would no longer match it.
    std::string name = EnumName(weaponName);
    if (Holds(equipedWeapons, name))
        return;
    equipedWeapons.push_back(name);
    SaveAllInfo();
}

// Holds a single skin: a new name replaces the previous one, and the skin does not become unlocked
// by this.
void MainModel::SetAvailableSkinToCollect(const std::string& skin) {
    availableSkinToUnlock = skin;
    SaveAllInfo();
}

void MainModel::SetAvailableWeaponToCollect(const std::string& weapon) {
    availableWeaponToUnlock = weapon;
    SaveAllInfo();
}

// Takes the new count itself, not an increment: a caller that has read 2 passes 3 to add one.
void MainModel::SetAdsWatchedToCollectCombo(int value) {
    availableComboAdsWatched = value;
    SaveAllInfo();
}

void MainModel::ResetAdsWatchedToCollectCombo() {
    availableComboAdsWatched = 0;
    // The timer's keys are not among those SaveAllInfo writes, so they need this separate call.
    ResetKeepSkinCountdown();
    // Saved at once: left to the next full write, a crash before it would bring the old count back.
    SaveAllInfo();
}

void MainModel::ResetKeepSkinCountdown() {
    KvStore& store = Storage::Current();
    // Both keys go in one transaction, so a start time cannot be left behind without its
    // countdown.
    store.Transaction([&store] {
        store.DeleteKey(KEY_KEEP_SKIN_COUNTDOWN);
        store.DeleteKey(KEY_KEEP_SKIN_START);
    });
    store.Save();
}

void MainModel::IntroduceButtonKeepSkin() {
    buttonKeepSkinIntroduced = true;
    SaveAllInfo();
}

// A boss already collected returns before newBossUnlock is set, so beating it again brings no new
// notification. For a new one, the name and the list entry reach the store in the same save.
void MainModel::UpdateBossCollection(const std::string& bossName) {
    if (Holds(bossCollection, bossName))
        return;
    newBossUnlock = bossName;
    bossCollection.push_back(bossName);
    SaveAllInfo();
}

void MainModel::ClearNotiBossUnlock(const std::string& bossName) {
    // Keeps the notification of another boss: if boss B was unlocked last, playing boss A changes
    // nothing. Only B's name clears it and causes a save.
    if (bossName != newBossUnlock)
        return;
    newBossUnlock.clear();
    SaveAllInfo();
}

// Starts a run by replacing gameInfo and levelResult with new objects. Callers must run it before
// they read either one. It does not save the profile.
void MainModel::InitGameInfo(int level, int world, PlayMode playMode) {
    gameInfo = std::make_shared<GameInfo>(0, level, world, playMode);
    // The world counts before the level. From world 1 level 7, starting world 2 level 0 moves the
    // pair to 2 and 0, although the level number is lower; going back to world 1 level 9 then
    // changes nothing.
    if (world > highestWorld) {
        highestWorld = world;
        highestLevel = level;
    } else if (world == highestWorld && level > highestLevel) {
        highestLevel = level;
    }
    // A new object instead of a cleared one, so a view that still shows the previous result is not
    // altered.
    levelResult = std::make_shared<LevelResult>();
    levelResult->bonusHeart = 0;
    const ConfigLoader* config = ConfigLoader::Instance();
    // Without a ConfigLoader the run counts as a first play.
    levelResult->isReplay = config && config->IsReplay(world, level);
    levelResult->playMode = playMode;
    levelResult->mapLevel = level;
    // Trials end when a run is prepared, so a skin or weapon to be tried in that run has to be set
    // after this call.
    trySkin.clear();
    tryWeapon.clear();
}

// Changes the health of the current run only; position and mode stay as they are, and without a
// run it does nothing.
void MainModel::ResetSavePoint() {
    if (gameInfo)
        gameInfo->health = 3;
}

void MainModel::SaveCollectedStars(const std::string& collectedStars) {
    if (!gameInfo)
        return;
    // Stored per level under a name built from level and world, apart from the profile keys, so no
    // SaveAllInfo is needed. The argument order is level first.
    PlayerPrefController::SetCollectedStars(PlayerPrefController::LevelName(gameInfo->level, gameInfo->world),
                                            collectedStars);
}

// The comparison is strict: with a setting of 5, a frontier of 5 gives false and 6 gives true. A
// missing ConfigLoader counts as frontier 0, so a setting of 0 or more then gives false.
bool MainModel::CanShowInterstitial() {
    const ConfigLoader* config = ConfigLoader::Instance();
    int frontier = config ? config->fakeMapLevel() : 0;
    return RemoteConfig::levelShowInterstitial < frontier;
}

// Needs both the remote switch and a frontier of exactly 0; from 1 on the answer is false. A
// missing ConfigLoader also counts as 0, so the switch alone then decides.
bool MainModel::CheckForcePlayTutorial() {
    const ConfigLoader* config = ConfigLoader::Instance();
    int frontier = config ? config->fakeMapLevel() : 0;
    return RemoteConfig::forcePlayBegin && frontier == 0;
}

#pragma once
// The player's profile (totals, skins, weapons, upgrades, boss collection, combo offer) kept in the
// key-value store, the records of the current run, and a few flags of the running application. Every
// change to a stored value writes the whole profile in one store transaction, so the store never holds
// half a profile.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/GameInfo.h"

class MainModel {
public:
    // Application flags (not stored).
    static bool paused;
    static bool readyToCheckInternet;
    static SceneType currentSceneType;

    static std::string currentSkin;
    static std::string currentWeapon;
    static std::string trySkin;   // trial skin of the run; "" = none; not stored
    static std::string tryWeapon; // trial weapon skin of the run; not stored
    static bool hasTriedSkin;
    static std::string availableSkinToUnlock;
    static std::string availableWeaponToUnlock;
    // Totals are signed: a profile stored with a negative total loads as it is. Spends are checked.
    static int totalCoin;
    static int totalHeart;
    static int totalCrystal;
    static int totalStar;
    static int availableComboAdsWatched;
    static bool buttonKeepSkinIntroduced;
    static int extraHP;
    static int extraCoin; // level coins count as units x (extraCoin + 3)
    static int extraDamage;
    static std::optional<LightningInfo> lightningInfo;
    static std::vector<std::string> unlockedSkins;
    static std::vector<std::string> unlockedWeapons;
    static std::vector<std::string> unlockedUpgrades; // PassiveSkill names
    static std::vector<std::string> equipedWeapons;   // WeaponName names equipped at least once
    static std::vector<std::string> bossCollection;
    static std::string newBossUnlock;
    static std::shared_ptr<GameInfo> gameInfo;
    static std::shared_ptr<LevelResult> levelResult;
    static int highestLevel;
    static int highestWorld;
    static bool inCutscene;
    static bool hasBonusLevelCoin;
    static bool skinComboJustShowed;
    static bool disableIntersNextLevel;

    // Load and save.
    static void LoadConfig(); // LoadUserInfo, then SaveAllInfo
    static void LoadUserInfo();
    static void SaveAllInfo();
    // Runs everything one end of a level writes (coins, stars, collected stars, the frontier, mission
    // progress) as one batch: a kill at any moment leaves the whole win or none of it, so a replay can
    // never award the same stars twice.
    static void WriteFinish(const std::function<void()>& writes);

    // Totals. A positive amount adds; a negative one spends and is refused (returning false, changing and
    // writing nothing) when the total cannot cover it. Gains stop at the largest 32-bit total.
    static bool UpdateTotalCoin(int coin);
    static bool UpdateHeart(int heart);
    static bool UpdateCrystal(int crystal);
    static bool UpdateTotalCrystal(int crystal) { return UpdateCrystal(crystal); }
    static bool UpdateTotalStar(int star);
    static bool CanAfford(int total, int price) { return price <= 0 || total >= price; }

    // Skins, weapons, upgrades: each appends a name not yet owned and saves; an owned name writes nothing.
    static void BuySkin(const std::string& skin);
    static void BuyWeapon(const std::string& weaponSkinName);
    static void BuyUpgrade(const std::string& upgradeName);
    static void SetCurrentSkin(const std::string& skin);             // also ends the trial skin
    static void SetCurrentWeapon(const std::string& weaponSkinName); // also ends the trial weapon
    static void SaveEquipWeapons(WeaponName weaponName);
    // What dresses the hero: the trial when there is one, else the chosen one.
    static const std::string& CurrentSkin() { return trySkin.empty() ? currentSkin : trySkin; }
    static const std::string& CurrentWeapon() { return tryWeapon.empty() ? currentWeapon : tryWeapon; }

    // Combo offer and bosses.
    static void SetAvailableSkinToCollect(const std::string& skin);
    static void SetAvailableWeaponToCollect(const std::string& weapon);
    static void SetAdsWatchedToCollectCombo(int value);
    static void ResetAdsWatchedToCollectCombo();
    static void ResetKeepSkinCountdown();
    static void IntroduceButtonKeepSkin();
    static void UpdateBossCollection(const std::string& bossName);
    static void ClearNotiBossUnlock(const std::string& bossName);

    // Run records.
    static void InitGameInfo(int level, int world, PlayMode playMode);
    static void ResetSavePoint();
    static void SaveCollectedStars(const std::string& collectedStars);

    // Queries.
    static bool CanShowInterstitial();
    static bool CheckForcePlayTutorial();

private:
    static bool ApplyToTotal(int& total, int amount, const char* what);
};

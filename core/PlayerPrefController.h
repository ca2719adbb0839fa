#pragma once
// The smaller entries features keep beside the profile: video counters toward offers, the heart shop's
// sold-out list, the levels whose checkpoint reward was taken, the stars collected per level and the
// cutscenes already played. Each accessor pair owns one key (or one key family) and its format.
#include <string>
#include <vector>

class PlayerPrefController {
public:
    // How these entries name a level: its index, "/" and its world (level 4 of world 1 is "4/1").
    static std::string LevelName(int level, int world);

    static int GetAdsWatchedUnlockUpgrade(int upgradeIndex);
    static void SetAdsWatchedUnlockUpgrade(int upgradeIndex, int value);
    static int GetAdsWatchedUnlockUpgradeCoin(int upgradeIndex);
    static void SetAdsWatchedUnlockUpgradeCoin(int upgradeIndex); // records 1

    static int GetAdsWatchedHeartItem(int index);
    static void SetAdsWatchedHeartItem(int index, int value);
    // The sold-out heart-shop items; a fresh store gives [-1], which matches no item.
    static std::vector<int> GetSoldOutHeartList();
    static void SetSoldOutHeartList(const std::vector<int>& soldOutList);

    // Level names whose checkpoint reward was taken; a fresh store gives ["-1/-1"], which matches no level.
    static std::vector<std::string> GetCheckpointReward();
    // Appends "," and the level name; the text only grows.
    static void SetCheckpointReward(const std::string& level);

    // Star identifiers collected in that level; empty entries may occur and mean nothing.
    static std::vector<std::string> GetCollectedStars(const std::string& levelWorld);
    // Appends `starID` and ","; a whole list that already ends in "," may be passed at once.
    static void SetCollectedStars(const std::string& levelWorld, const std::string& starID);

    static int GetAdsWatchedKeepCombo(const std::string& heroName);
    static void SetAdsWatchedKeepCombo(const std::string& heroName, int value);

    static std::vector<std::string> GetAllPlayedCutscene();
    // Records a cutscene once; an identifier already present writes nothing.
    static void SaveAllPlayedCutscene(const std::string& cutsceneToSave);
};

/*
 * Keeps small progress entries in the key-value store, each under a fixed key or a prefix
 * completed by an index or a name. No value is held in memory, so each getter reads the store
 * afresh. The setters for upgrade videos, combo videos and cutscenes also call Save; those for
 * heart items, sold-out items, checkpoints and stars only set the value.
 */
#include "core/PlayerPrefController.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StoredFormats.h"
#include "platform/util/Strings.h"

using platform::Storage;
namespace Stored = platform::StoredFormats;
namespace Strings = platform::Strings;

namespace {
// Also the start of the bonus-coin prefix, yet the keys stay apart because a number follows:
// "upgrade-3" against "upgrade-bonus-coin-3".
constexpr const char* KEY_UPGRADE = "upgrade-";
constexpr const char* KEY_UPGRADE_BONUS_COIN = "upgrade-bonus-coin-";
constexpr const char* KEY_ITEM_HEART = "item-heart-";
constexpr const char* KEY_SOLD_OUT_HEART = "sold-out-heart";
constexpr const char* DEFAULT_SOLD_OUT_HEART = "-1";
constexpr const char* KEY_CHECKPOINT_LEVELS = "checkpoint-collected-levels";
constexpr const char* DEFAULT_CHECKPOINT_LEVELS = "-1/-1";
constexpr const char* KEY_COLLECTED_STARS = "collected-stars-level-";
constexpr const char* KEY_COMBO = "combo-";
constexpr const char* KEY_PLAYED_CUTSCENE = "played-cutscene";

// The index is appended in decimal, so index 4 of the heart items is kept under "item-heart-4".
std::string Indexed(const char* prefix, int index) {
    return prefix + std::to_string(index);
}
} // namespace

std::string PlayerPrefController::LevelName(int level, int world) {
    return std::to_string(level) + "/" + std::to_string(world);
}

int PlayerPrefController::GetAdsWatchedUnlockUpgrade(int upgradeIndex) {
    return Storage::Current().GetInt(Indexed(KEY_UPGRADE, upgradeIndex), 0);
}

void PlayerPrefController::SetAdsWatchedUnlockUpgrade(int upgradeIndex, int value) {
    Storage::Current().SetInt(Indexed(KEY_UPGRADE, upgradeIndex), value);
    Storage::Current().Save();
}

int PlayerPrefController::GetAdsWatchedUnlockUpgradeCoin(int upgradeIndex) {
    return Storage::Current().GetInt(Indexed(KEY_UPGRADE_BONUS_COIN, upgradeIndex), 0);
}

void PlayerPrefController::SetAdsWatchedUnlockUpgradeCoin(int upgradeIndex) {
    // A mark rather than a count: further calls leave it at 1.
    Storage::Current().SetInt(Indexed(KEY_UPGRADE_BONUS_COIN, upgradeIndex), 1);
    Storage::Current().Save();
}

int PlayerPrefController::GetAdsWatchedHeartItem(int index) {
    return Storage::Current().GetInt(Indexed(KEY_ITEM_HEART, index), 0);
}

void PlayerPrefController::SetAdsWatchedHeartItem(int index, int value) {
    Storage::Current().SetInt(Indexed(KEY_ITEM_HEART, index), value);
}

std::vector<int> PlayerPrefController::GetSoldOutHeartList() {
    std::vector<int> out;
    for (const std::string& entry :
         Stored::GetList(Storage::Current(), KEY_SOLD_OUT_HEART, DEFAULT_SOLD_OUT_HEART)) {
        if (auto v = Strings::ParseInt(entry)) {
            out.push_back(*v);
        } else {
            // Only SetSoldOutHeartList writes this text; an entry that is not a number is skipped.
            platform::Log::Warn("profile", "\"{0}\" holds \"{1}\", which is not an item; ignored",
                                KEY_SOLD_OUT_HEART, entry);
        }
    }
    return out;
}

void PlayerPrefController::SetSoldOutHeartList(const std::vector<int>& soldOutList) {
    // The new text replaces the stored one, so the caller passes the whole list and not just the
    // item that sold out: 1 and 4 become "1,4".
    std::vector<int32_t> items(soldOutList.begin(), soldOutList.end());
    Storage::Current().SetString(KEY_SOLD_OUT_HEART, Strings::Join(items, ","));
}

std::vector<std::string> PlayerPrefController::GetCheckpointReward() {
    return Stored::GetList(Storage::Current(), KEY_CHECKPOINT_LEVELS, DEFAULT_CHECKPOINT_LEVELS);
}

void PlayerPrefController::SetCheckpointReward(const std::string& level) {
    platform::KvStore& store = Storage::Current();
    // On a fresh store the default is written along with the first level, so taking 4/1 gives
    // "-1/-1,4/1". Duplicates are not looked for: a level passed twice is listed twice.
    store.SetString(KEY_CHECKPOINT_LEVELS,
                    store.GetString(KEY_CHECKPOINT_LEVELS, DEFAULT_CHECKPOINT_LEVELS) + "," + level);
}

std::vector<std::string> PlayerPrefController::GetCollectedStars(const std::string& levelWorld) {
    // The level name is part of the key, so reader and writer must build it alike, as LevelName
    // does: level 4 of world 1 is under "collected-stars-level-4/1".
    return Stored::GetList(Storage::Current(), KEY_COLLECTED_STARS + levelWorld, "");
}

void PlayerPrefController::SetCollectedStars(const std::string& levelWorld, const std::string& starID) {
    platform::KvStore& store = Storage::Current();
    const std::string key = KEY_COLLECTED_STARS + levelWorld;
    // The closing comma lets the next call append directly: "a" and then "b" give "a,b,". A star
    // passed again is stored again.
    store.SetString(key, store.GetString(key, "") + starID + ",");
}

int PlayerPrefController::GetAdsWatchedKeepCombo(const std::string& heroName) {
    return Storage::Current().GetInt(KEY_COMBO + heroName, 0);
}

void PlayerPrefController::SetAdsWatchedKeepCombo(const std::string& heroName, int value) {
    Storage::Current().SetInt(KEY_COMBO + heroName, value);
    Storage::Current().Save();
}

std::vector<std::string> PlayerPrefController::GetAllPlayedCutscene() {
    std::string text = Storage::Current().GetString(KEY_PLAYED_CUTSCENE, "");
    // With nothing recorded the list is empty, whatever SplitList would make of an empty text.
    if (text.empty())
        return {};
    return Stored::SplitList(text);
}

void PlayerPrefController::SaveAllPlayedCutscene(const std::string& cutsceneToSave) {
    std::vector<std::string> played = GetAllPlayedCutscene();
    // Returning here keeps each identifier single and spares the store a write and a save when a
    // cutscene is replayed.
    if (std::find(played.begin(), played.end(), cutsceneToSave) != played.end())
        return;
    played.push_back(cutsceneToSave);
    Stored::SetList(Storage::Current(), KEY_PLAYED_CUTSCENE, played);
    Storage::Current().Save();
}

#pragma once
// Enumerations shared across the game. Several are stored or written in data by name ("Normal",
// "DanteSword", "KillScout"), so each carries its value names for the engine's data readers.
#include <optional>
#include <string>
#include <string_view>

#include "platform/template/FieldVisitor.h"

enum class SceneType { Home = 0, Game = 1 };

enum class PlayMode { Normal = 0, Boss = 1 };

enum class QuitGameReason { Back = 0, Fail = 1, Win = 2, Restart = 3, Skip = 4 };

// Popup kinds; the numbers are fixed (the gaps are kinds the game no longer has).
enum class PopupType {
    Skin = 1,
    DailyReward = 2,
    LuckySpin = 3,
    UnlockSkin = 6,
    Treasure = 7,
    WatchAds = 8,
    LeaderBoard = 9,
    Chest = 10,
    BoostItems = 12,
    Pause = 13,
    Revive = 14,
    ReviveRedBlue = 15,
    ReviveStick = 16,
    Update = 17,
    BoosterStore = 18,
    UniqueSkinStore = 19,
    InfoUser = 20,
    LuckyChest = 21,
    ModeSelection = 22,
    HeartStore = 23,
    ShopIngame = 24,
    BossCollection = 25,
    SkinSelection = 26,
    Win = 27,
    Upgrade = 28,
    Checkpoint = 29,
    LevelSelection = 30,
    DailyMissions = 31,
    LevelComplete = 32,
};

enum class Season {
    Spring = 0,
    Summer = 1,
    Autumn = 2,
    Winter = 3,
    Ramadan = 4,
    Castle = 5,
    Universe = 6,
    Library = 7,
    Mushroom = 8,
    Lava = 9,
    Underground = 10,
    Mountain = 11,
    Sky = 12,
    RedBlue = 13,
    StickFight = 14,
    Gold = 15,
    Stone = 16,
    Forest = 17,
};

enum class WeaponName { Sword = 0, WindySword = 1, BattleAxe = 2, Bow = 3, DanteSword = 4, KratosAxe = 5 };

// Prizes of the lucky wheel.
enum class RewardType { Coin = 0, Heart = 1, Skin = 2, Crystal = 3 };

enum class DailyMissionType {
    Login = 0,
    CompleteAll = 1,
    BossMode = 2,
    Levels = 3,
    Stars = 4,
    Spin = 5,
    Coins = 6,
    Chest = 7,
    KillBonepig = 8,
    KillScout = 9,
    KillSkeleton = 10,
    KillStaffens = 11,
    KillPlinky = 12,
};

// The on-screen control hints the level can show (the axe's first equip asks for Hold on Fight).
enum class InputTutorialType { Hold = 0, Click = 1 };
enum class InputTutorialTarget { Fight = 0, Jump = 1, Left = 2, Right = 3, Dash = 4 };

EMBER_ENUM_NAMES(SceneType, {"Home", 0}, {"Game", 1})
EMBER_ENUM_NAMES(PlayMode, {"Normal", 0}, {"Boss", 1})
EMBER_ENUM_NAMES(QuitGameReason, {"Back", 0}, {"Fail", 1}, {"Win", 2}, {"Restart", 3}, {"Skip", 4})
EMBER_ENUM_NAMES(PopupType, {"Skin", 1}, {"DailyReward", 2}, {"LuckySpin", 3}, {"UnlockSkin", 6},
                 {"Treasure", 7}, {"WatchAds", 8}, {"LeaderBoard", 9}, {"Chest", 10}, {"BoostItems", 12},
                 {"Pause", 13}, {"Revive", 14}, {"ReviveRedBlue", 15}, {"ReviveStick", 16}, {"Update", 17},
                 {"BoosterStore", 18}, {"UniqueSkinStore", 19}, {"InfoUser", 20}, {"LuckyChest", 21},
                 {"ModeSelection", 22}, {"HeartStore", 23}, {"ShopIngame", 24}, {"BossCollection", 25},
                 {"SkinSelection", 26}, {"Win", 27}, {"Upgrade", 28}, {"Checkpoint", 29},
                 {"LevelSelection", 30}, {"DailyMissions", 31}, {"LevelComplete", 32})
EMBER_ENUM_NAMES(Season, {"Spring", 0}, {"Summer", 1}, {"Autumn", 2}, {"Winter", 3}, {"Ramadan", 4},
                 {"Castle", 5}, {"Universe", 6}, {"Library", 7}, {"Mushroom", 8}, {"Lava", 9},
                 {"Underground", 10}, {"Mountain", 11}, {"Sky", 12}, {"RedBlue", 13}, {"StickFight", 14},
                 {"Gold", 15}, {"Stone", 16}, {"Forest", 17})
EMBER_ENUM_NAMES(WeaponName, {"Sword", 0}, {"WindySword", 1}, {"BattleAxe", 2}, {"Bow", 3}, {"DanteSword", 4},
                 {"KratosAxe", 5})
EMBER_ENUM_NAMES(RewardType, {"Coin", 0}, {"Heart", 1}, {"Skin", 2}, {"Crystal", 3})
EMBER_ENUM_NAMES(DailyMissionType, {"Login", 0}, {"CompleteAll", 1}, {"BossMode", 2}, {"Levels", 3},
                 {"Stars", 4}, {"Spin", 5}, {"Coins", 6}, {"Chest", 7}, {"KillBonepig", 8}, {"KillScout", 9},
                 {"KillSkeleton", 10}, {"KillStaffens", 11}, {"KillPlinky", 12})
EMBER_ENUM_NAMES(InputTutorialType, {"Hold", 0}, {"Click", 1})
EMBER_ENUM_NAMES(InputTutorialTarget, {"Fight", 0}, {"Jump", 1}, {"Left", 2}, {"Right", 3}, {"Dash", 4})

// The name a value is stored under (its number as text when it has no name).
template <class E> std::string EnumName(E value) {
    return platform::EnumTraits<E>::Info().NameOf(static_cast<int>(value));
}

// The value of a stored name; exact spelling and case, as written by EnumName.
template <class E> std::optional<E> ParseEnum(std::string_view name) {
    if (auto v = platform::EnumTraits<E>::Info().ValueOf(name))
        return static_cast<E>(*v);
    return std::nullopt;
}

#pragma once
// Enumerations of level play and of the hero that the level hub's events and the profile carry. Several are
// stored or written in data by name (the unlocked-upgrade list stores PassiveSkill names), so each carries
// its value names. QuitGameReason, InputTutorialType, InputTutorialTarget and Season live with the core's
// enumerations because the application hub raises them too.
#include "core/GameEnums.h"

enum class STPlayerState { Other = 0, Hurt = 1, Fight = 2, Dash = 3, Lock = 4 };

enum class MoveDirection { None = 0, Right = 1, Left = -1 };

enum class PassiveSkill {
    MAGNET = 0,
    MAGNET_X2 = 1,
    STARS = 2,
    HEALTH = 3,
    HEALTH_X2 = 4,
    COIN_X2 = 5,
    LIGHTNING = 6,
    SHADOWSLASH = 7,
};

enum class Weather { None = 0, Rain = 1, Windy = 2 };

EMBER_ENUM_NAMES(STPlayerState, {"Other", 0}, {"Hurt", 1}, {"Fight", 2}, {"Dash", 3}, {"Lock", 4})
EMBER_ENUM_NAMES(MoveDirection, {"None", 0}, {"Right", 1}, {"Left", -1})
EMBER_ENUM_NAMES(PassiveSkill, {"MAGNET", 0}, {"MAGNET_X2", 1}, {"STARS", 2}, {"HEALTH", 3}, {"HEALTH_X2", 4},
                 {"COIN_X2", 5}, {"LIGHTNING", 6}, {"SHADOWSLASH", 7})
EMBER_ENUM_NAMES(Weather, {"None", 0}, {"Rain", 1}, {"Windy", 2})

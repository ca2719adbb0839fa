#pragma once
// Fixed values used across the game.

struct GameConstant {
    // The notice shown when no rewarded video is ready.
    static constexpr const char* MESSAGE_NO_ADS = "No Video ads are available at the moment";
    // The notice shown when a level's file cannot be loaded (the home view opens instead).
    static constexpr const char* MESSAGE_LEVEL_NOT_LOADED =
        "This level could not be loaded. Please reinstall the game.";
    // A fresh profile's skin, weapon skin and equipped-weapon list. The list entry is a display name with a
    // space and so never equals the weapon name "DanteSword"; stored profiles depend on it staying so.
    static constexpr const char* DEFAULT_SKIN = "5";
    static constexpr const char* DEFAULT_WEAPON = "w5";
    static constexpr const char* DEFAULT_EQUIPED_WEAPON = "Dante Sword";
    // Hearts of the home view's heart video and coins of the watch-video popup.
    static constexpr int BONUS_HEART_ADS = 1;
    static constexpr int BONUS_COIN_ADS = 500;
    // Skeleton track of a weapon's strain-ready animation.
    static constexpr int WEAPPON_STRAIN_READY_ANIMATION_TRACK_INDEX = 1;
    static constexpr const char* AUDIO_CLICK = "button-click";
};

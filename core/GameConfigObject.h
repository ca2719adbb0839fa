#pragma once
// The designer configuration of the game: worlds and their levels, skins, weapons, bosses, avatars and
// backgrounds, plus the daily-mission table. Sprites, clips and templates are named by asset address; a
// sprite's name is the last part of its address ("ui/avatars/avatar-5" is named avatar-5).
#include <optional>
#include <string>
#include <vector>

#include "core/DailyMissionsConfig.h"
#include "core/GameEnums.h"
#include "platform/template/FieldVisitor.h"

// The name of a sprite or clip: its address without folders.
std::string AssetName(const platform::AssetRef& asset);

struct LevelConfig {
    std::string levelName; // what the level selection finds the level by
    std::string levelPath; // the level template's address is "level-" followed by it
    bool showSpin = false; // the level's end may offer the lucky wheel

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("levelName", levelName);
        v.Field("levelPath", levelPath);
        v.Field("showSpin", showSpin);
    }
};

struct MusicByWorld {
    platform::AssetRef ingameMusic;
    platform::AssetRef homeMusic;
    platform::AssetRef bossFightMusic;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("ingameMusic", ingameMusic);
        v.Field("homeMusic", homeMusic);
        v.Field("bossFightMusic", bossFightMusic);
    }
};

struct WorldLevelConfig {
    std::string worldName;
    platform::AssetRef background; // the home view's background sprite
    MusicByWorld musics;
    std::vector<LevelConfig> levels;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("worldName", worldName);
        v.Field("background", background);
        v.Field("musics", musics);
        v.Field("levels", levels);
    }
};

struct BackgroundSource {
    Season season = Season::Spring;
    platform::AssetRef background; // parallax background template

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("season", season);
        v.Field("background", background);
    }
};

struct SkinConfig {
    std::string skin; // skin id
    std::vector<platform::AssetRef> fightVoices;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("skin", skin);
        v.Field("fightVoices", fightVoices);
    }
};

// The weapon component template and the weapon skin it dresses the hero's weapon with.
struct WeaponRef {
    platform::AssetRef address;
    std::string skin;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("address", address);
        v.Field("skin", skin);
    }
};

struct WeaponConfig {
    WeaponName weaponName = WeaponName::Sword;
    WeaponRef weapon;
    std::string weaponSkinName;
    platform::AssetRef avatar; // icon sprite

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("weaponName", weaponName);
        v.Field("weapon", weapon);
        v.Field("weaponSkinName", weaponSkinName);
        v.Field("avatar", avatar);
    }
};

struct BossConfig {
    std::string bossName;
    std::string levelPath;
    int unlockLevel = 0; // running level number from which the boss is offered; negative: never
    platform::AssetRef defaultMusic;
    platform::AssetRef bossMusic;
    int bossReward = 0; // crystals

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("bossName", bossName);
        v.Field("levelPath", levelPath);
        v.Field("unlockLevel", unlockLevel);
        v.Field("defaultMusic", defaultMusic);
        v.Field("bossMusic", bossMusic);
        v.Field("bossReward", bossReward);
    }
};

struct BossInfo {
    std::string bossName;
    int bossLevel = 0;         // running level number of its first level
    platform::AssetRef avatar; // empty when the configuration has none
};

struct MapInfo {
    int world = 0;
    int level = 0;
    bool operator==(const MapInfo&) const = default;
};

class GameConfigObject {
public:
    std::vector<WorldLevelConfig> worlds;
    std::vector<platform::AssetRef> m_playerAvatars; // named "avatar-" followed by a skin id
    std::vector<platform::AssetRef> bossAvatars;     // named by boss name
    std::vector<BackgroundSource> m_backgrounds;
    std::vector<SkinConfig> m_skins;
    std::vector<WeaponConfig> m_weapons;
    std::vector<BossConfig> bossLevels; // indexed by the boss index of a Boss-mode run
    DailyMissionsConfig dailyMissionsConfig;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("worlds", worlds);
        v.Field("m_playerAvatars", m_playerAvatars);
        v.Field("bossAvatars", bossAvatars);
        v.Field("m_backgrounds", m_backgrounds);
        v.Field("m_skins", m_skins);
        v.Field("m_weapons", m_weapons);
        v.Field("bossLevels", bossLevels);
        v.Field("dailyMissionsConfig", dailyMissionsConfig);
    }

    // Lookups return null when nothing matches, unless a fallback is named.
    const platform::AssetRef* GetPlayerAvatar(const std::string& skinName) const;
    const WeaponConfig* GetWeapon(const std::string& weaponSkinName) const;
    // Null only without weapons; the first entry when none has that name.
    const WeaponConfig* GetWeapon(WeaponName weaponName) const;
    // Null only without weapons; the first entry when no weapon template has that skin.
    const WeaponConfig* GetWeaponBySkinName(const std::string& skinName) const;
    const SkinConfig* GetSkin(const std::string& skin) const;
    const platform::AssetRef* GetBackground(Season season) const;
    // Null for an index outside the list.
    const BossConfig* GetBoss(int index) const;
};

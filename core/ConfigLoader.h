#pragma once
// The designer configuration for the whole run, the answers to every question about worlds and levels
// (frontier, running level number, level templates, boss levels, progress-strip start, music), and the
// player's progress through the worlds in the key-value store.
//
// Levels are addressed by (world, level). The world list may be shorter than the player's progress: a
// world index past the end wraps to the first world while the running level number keeps counting.
#include <optional>
#include <string>
#include <vector>

#include "core/CutsceneButtonStyleConfig.h"
#include "core/DailyMissionsConfig.h"
#include "core/GameConfigObject.h"
#include "core/LuckySpinConfig.h"
#include "platform/scene/Component.h"

class ConfigLoader : public platform::Component {
public:
    // Designer-set addresses of the configuration assets (JSON), loaded at start-up.
    platform::AssetRef configAsset{"game-config"};
    platform::AssetRef buttonStyleConfigAsset{"button-styles"};
    platform::AssetRef luckySpinConfigAsset{"lucky-spin"};
    platform::AssetRef superLuckySpinConfigAsset{"lucky-spin-super"};

    GameConfigObject config;
    CutsceneButtonStyleConfig buttonStyleConfig;
    LuckySpinConfig luckySpinConfig;
    LuckySpinConfig superLuckySpinConfig;
    DailyMissionsConfig dailyMissionsConfig;

    // The first instance created; null when there is none (or it was destroyed).
    static ConfigLoader* Instance();

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Loading: the start-up loader hands each loaded JSON asset to its reader. Problems are logged with
    // the file and the place in it, and the faulty parts keep their defaults. False when the document
    // could not be used at all, or (for the game configuration) holds no world.
    bool LoadGameConfig(const nlohmann::json& document, std::string_view file);
    bool LoadButtonStyleConfig(const nlohmann::json& document, std::string_view file);
    bool LoadLuckySpinConfig(const nlohmann::json& document, std::string_view file);
    bool LoadSuperLuckySpinConfig(const nlohmann::json& document, std::string_view file);
    // Reads the four assets straight from the content source folder (`contentDir`/config/<address>.json),
    // for tools and tests that run without the asset system.
    bool LoadFromFolder(const std::string& contentDir);

    // Progress: the frontier is the next level to play.
    int mapLevel() const;
    void SetMapLevel(int value);
    int worldLevel() const; // not wrapped; may exceed the world count
    void SetWorldLevel(int value);
    int fakeMapLevel() const { return GetFakeLevelIndex(mapLevel(), worldLevel()); }
    const WorldLevelConfig* currentWorld() const { return GetWorldByIndex(worldLevel()); }
    bool IsReplay(int world, int level) const;
    void SkipLevel(int level, int world);
    void SaveMapLevel(int level, int world, int point, PlayMode playMode);
    // The best star count of a level; a level past the end of the stored list pads the list with 0.
    void SavePoint(int world, int level, int point);
    std::vector<int> LoadPoints(int world) const;
    void SavePlayedModes(PlayMode mode, bool toAdd);
    std::vector<PlayMode> LoadPlayedModes() const;
    void SaveIntroducedModes(PlayMode mode);
    std::vector<PlayMode> LoadIntroducedModes() const;
    // Developer panel: jump the frontier to (world, level) and fill in star lists for the worlds passed.
    void CheatLevel(int level, int world);

    // Level lookups.
    const std::vector<WorldLevelConfig>& worlds() const { return config.worlds; }
    // The running level number: counted from 0 over all worlds in order, worlds past the end wrapping;
    // 0 for a negative world, a level outside its world, or an empty world list.
    int GetFakeLevelIndex(int level, int world) const;
    // Boss: a level named after entry `levelIndex` of the boss list; Normal: the level of the wrapped
    // world, its last level for an index past the end. None for anything out of range or negative.
    std::optional<LevelConfig> GetLevel(int worldIndex, int levelIndex, PlayMode playMode) const;
    // The frontier's level path, through the remote test-level table; "" without levels.
    std::string GetCurrentLevel() const;
    // The world at `index` modulo the world count; null for a negative index or no worlds.
    const WorldLevelConfig* GetWorldByIndex(int index) const;
    int GetWorldIndexByLevelName(const std::string& levelName) const;
    int GetLevelIndexByName(const std::string& levelName, int worldIndex) const;
    // "Tutorial" for running number 0, else `prefix` followed by the running number.
    static std::string GetLevelString(int world, int level, const std::string& prefix);
    // The world a Normal-mode level is played in once the remote world loop applies: from the loop start
    // on, worlds repeat from world 0 (loop start 6: world 7 plays world 1). The running number is still
    // counted from the unlooped world.
    static int GetLoopedWorld(int world);

    // Level kinds by path or name (case-insensitive).
    static bool IsBossLevel(const std::string& levelName);
    static bool IsBonusLevel(const std::string& levelName);
    static bool IsSkinLevel(const std::string& levelName);
    // From the first "boss" up to the next "_", in the path's own case ("World2_BossGolem_A": BossGolem).
    static std::string GetBossName(const std::string& levelPath);

    // Bosses.
    const platform::AssetRef* FindBossAvatar(const std::string& bossName) const;
    std::vector<BossInfo> GetAllBoss() const;
    std::optional<MapInfo> GetNextBossLevel(int worldIndex, int levelIndex) const;
    // Where the in-level progress strip starts: the level after the last boss level before this one.
    std::optional<MapInfo> GetBeginLevelProgress(int worldIndex, int levelIndex) const;

    // Music of a world (wrapped); `defaultClip` when the world sets none.
    platform::AssetRef GetBackgroundMusic(int worldIndex, const platform::AssetRef& defaultClip) const;
    platform::AssetRef GetHomeMusicByWorld(int worldIndex, const platform::AssetRef& defaultClip) const;
    platform::AssetRef GetBossMusicByMode(int worldIndex, int levelIndex,
                                          const platform::AssetRef& defaultClip, PlayMode playMode) const;

private:
    int LevelCount(int virtualWorld) const;
    void WritePoints(int world, const std::vector<int>& points);
    static std::vector<PlayMode> LoadModes(const char* key);
    static void WriteModes(const char* key, const std::vector<PlayMode>& modes);

    static platform::Ref<ConfigLoader> s_instance;
};

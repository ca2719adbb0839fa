/*
 * Holds the game's configuration records, answers questions about their levels and keeps the
 * player's progress in Storage. LoadFromFolder fills the records, and the lookups then read them
 * directly. The stored frontier is a world and level pair whose world index may run past the
 * configured list; GetWorldByIndex wraps it round, so the worlds repeat. Stars are stored per
 * unwrapped world, and the played and introduced modes as lists of names. Progress changes that
 * touch several keys run in one Storage transaction.
 */
#include "core/ConfigLoader.h"

#include <algorithm>
#include <cstdint>

#include "core/ConfigJson.h"
#include "core/RemoteConfig.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StoredFormats.h"
#include "platform/util/Strings.h"

using platform::AssetRef;
using platform::Log;
using platform::Storage;
namespace Strings = platform::Strings;

platform::Ref<ConfigLoader> ConfigLoader::s_instance;

namespace {
constexpr const char* kTag = "config";
constexpr const char* KEY_MAP_LEVEL = "map-level";
constexpr const char* KEY_WORLD_LEVEL = "world-level";
constexpr const char* KEY_WORLD_POINT = "world-point-";
constexpr const char* KEY_MODE_PLAYED = "mode-played";
constexpr const char* KEY_MODE_INTRODUCED = "mode-introduced";
// The walks over the world list stop after this many passes, should the list hold no level at all.
constexpr int64_t MAX_WORLD_PASSES = 1000;

std::string PointsKey(int world) {
    return KEY_WORLD_POINT + std::to_string(world);
}

// The index modulo `count` for a non-negative index; -1 otherwise.
int Wrap(int index, size_t count) {
    // Index 7 over 3 worlds gives 1. An empty list gives -1 before the modulo could divide by
    // zero.
    return index < 0 || count == 0 ? -1 : int(size_t(index) % count);
}

// Reads into a fresh record and moves it over `out` only when the root is an object, so a bad
// document leaves the old record whole. Problems in single members are logged but still count as
// success.
template <class T> bool ReadRecord(const nlohmann::json& document, std::string_view file, T& out) {
    T loaded;
    if (!document.is_object()) {
        ConfigJson::Read(document, loaded, file); // reports the bad root
        return false;
    }
    ConfigJson::Read(document, loaded, file);
    out = std::move(loaded);
    return true;
}

bool ReadDocument(const std::string& path, nlohmann::json& doc) {
    std::string text;
    return ConfigJson::Load(path, text) && ConfigJson::Parse(text, path, doc);
}
} // namespace

ConfigLoader* ConfigLoader::Instance() {
    return s_instance.Get();
}

// The first loader becomes the instance; a later one is still made persistent but does not replace
// it while it lives.
void ConfigLoader::Awake() {
    if (!s_instance)
        s_instance = this;
    platform::Scene::Get().MarkPersistent(&gameObject());
}

void ConfigLoader::OnDestroy(platform::DestroyReason) {
    if (s_instance.Get() == this)
        s_instance = nullptr;
}

void ConfigLoader::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("configAsset", configAsset);
    v.Field("buttonStyleConfigAsset", buttonStyleConfigAsset);
    v.Field("luckySpinConfigAsset", luckySpinConfigAsset);
    v.Field("superLuckySpinConfigAsset", superLuckySpinConfigAsset);
}

// A world without levels is logged but does not fail the load. An empty world list returns false,
// with the new config already in place.
bool ConfigLoader::LoadGameConfig(const nlohmann::json& document, std::string_view file) {
    GameConfigObject loaded;
    if (!ReadRecord(document, file, loaded))
        return false;
    for (size_t w = 0; w < loaded.worlds.size(); ++w)
        if (loaded.worlds[w].levels.empty())
            Log::Error(kTag, "{0}: /worlds/{1}/levels: a world needs at least one level", file, w);
    config = std::move(loaded);
    dailyMissionsConfig = config.dailyMissionsConfig;
    if (config.worlds.empty()) {
        Log::Error(kTag, "{0}: /worlds: the game needs at least one world", file);
        return false;
    }
    return true;
}

bool ConfigLoader::LoadButtonStyleConfig(const nlohmann::json& document, std::string_view file) {
    return ReadRecord(document, file, buttonStyleConfig);
}

bool ConfigLoader::LoadLuckySpinConfig(const nlohmann::json& document, std::string_view file) {
    return ReadRecord(document, file, luckySpinConfig);
}

bool ConfigLoader::LoadSuperLuckySpinConfig(const nlohmann::json& document, std::string_view file) {
    return ReadRecord(document, file, superLuckySpinConfig);
}

bool ConfigLoader::LoadFromFolder(const std::string& contentDir) {
    auto path = [&contentDir](const platform::AssetRef& a) {
        return contentDir + "/config/" + a.address + ".json";
    };
    bool ok = true;
    nlohmann::json doc;
    // `ok` comes last in each chain so that every file is tried even after an earlier failure;
    // testing it first would skip the remaining loads.
    ok = ReadDocument(path(configAsset), doc) && LoadGameConfig(doc, path(configAsset)) && ok;
    ok = ReadDocument(path(buttonStyleConfigAsset), doc) &&
         LoadButtonStyleConfig(doc, path(buttonStyleConfigAsset)) && ok;
    ok = ReadDocument(path(luckySpinConfigAsset), doc) &&
         LoadLuckySpinConfig(doc, path(luckySpinConfigAsset)) && ok;
    ok = ReadDocument(path(superLuckySpinConfigAsset), doc) &&
         LoadSuperLuckySpinConfig(doc, path(superLuckySpinConfigAsset)) && ok;
    return ok;
}

// ---- Progress

int ConfigLoader::mapLevel() const {
    return Storage::Current().GetInt(KEY_MAP_LEVEL, 0);
}

void ConfigLoader::SetMapLevel(int value) {
    Storage::Current().SetInt(KEY_MAP_LEVEL, value);
    Storage::Current().Save();
}

int ConfigLoader::worldLevel() const {
    return Storage::Current().GetInt(KEY_WORLD_LEVEL, 0);
}

void ConfigLoader::SetWorldLevel(int value) {
    Storage::Current().SetInt(KEY_WORLD_LEVEL, value);
    Storage::Current().Save();
}

bool ConfigLoader::IsReplay(int world, int level) const {
    return world != worldLevel() || level != mapLevel();
}

// Moves the frontier one step; levels before it change nothing. With five levels and the frontier
// at index 3, finishing 3 stores 4, and finishing 4 then stores level 0 of the next world.
void ConfigLoader::SkipLevel(int level, int world) {
    const int frontierWorld = worldLevel();
    const int frontierLevel = mapLevel();
    if (world < frontierWorld || (world == frontierWorld && level < frontierLevel))
        return;
    const WorldLevelConfig* current = currentWorld();
    if (!current || current->levels.empty()) {
        Log::Warn(kTag, "The frontier cannot move: there is no configured world to move through");
        return;
    }
    const int lastIndex = int(current->levels.size()) - 1;
    // One transaction, "map-level" first: the frontier is never stored half moved.
    Storage::Current().Transaction([&] {
        if (level < lastIndex) {
            SetMapLevel(frontierLevel + 1);
        } else {
            SetMapLevel(0);
            // The world index is stored unwrapped: with two configured worlds, index 2 reads as
            // the first one again but keeps its own stars.
            SetWorldLevel(frontierWorld + 1);
        }
    });
}

// Replaying an older level may raise its stars, but only the frontier level itself moves progress
// on. SkipLevel opens a second transaction inside this one, so nesting has to work.
void ConfigLoader::SaveMapLevel(int level, int world, int point, PlayMode playMode) {
    if (playMode != PlayMode::Normal)
        return;
    Storage::Current().Transaction([&] {
        SavePoint(world, level, point);
        if (world == worldLevel() && level == mapLevel())
            SkipLevel(level, world);
    });
}

std::vector<int> ConfigLoader::LoadPoints(int world) const {
    std::vector<int> points;
    std::string text = Storage::Current().GetString(PointsKey(world), "");
    if (text.empty())
        return points;
    for (const std::string& entry : Strings::Split(text, ',')) {
        // An entry that is not a number keeps its place as 0, so later levels keep their indices.
        points.push_back(Strings::ParseInt(entry).value_or(0));
    }
    return points;
}

void ConfigLoader::WritePoints(int world, const std::vector<int>& points) {
    std::vector<int32_t> items(points.begin(), points.end());
    Storage::Current().SetString(PointsKey(world), Strings::Join(items, ","));
    Storage::Current().Save();
}

void ConfigLoader::SavePoint(int world, int level, int point) {
    if (level < 0) {
        Log::Warn(kTag, "Stars of level {0} of world {1} were not saved: no such level", level, world);
        return;
    }
    std::vector<int> points = LoadPoints(world);
    // Entry i is level i: a level past the end pads the levels between with 0 stars.
    if (size_t(level) >= points.size())
        points.resize(size_t(level) + 1, 0);
    // A worse replay never lowers the stored stars. Saving 2 for level 3 when "3,1" is stored
    // first pads to 3, 1, 0, 0 and then writes "3,1,0,2".
    points[size_t(level)] = std::max(points[size_t(level)], point);
    WritePoints(world, points);
}

// Names that match no mode are dropped, so the result can be shorter than the stored list, and the
// next write under the same key removes them from storage.
std::vector<PlayMode> ConfigLoader::LoadModes(const char* key) {
    std::vector<PlayMode> modes;
    std::string text = Storage::Current().GetString(key, "");
    if (text.empty())
        return modes;
    for (const std::string& name : Strings::Split(text, ','))
        if (auto mode = ParseEnum<PlayMode>(name))
            modes.push_back(*mode);
    return modes;
}

void ConfigLoader::WriteModes(const char* key, const std::vector<PlayMode>& modes) {
    std::vector<std::string> names;
    // Stored by name, so reordering the enum does not change what old saves mean; renaming a value
    // does.
    for (PlayMode m : modes)
        names.push_back(EnumName(m));
    platform::StoredFormats::SetList(Storage::Current(), key, names);
    Storage::Current().Save();
}

void ConfigLoader::SavePlayedModes(PlayMode mode, bool toAdd) {
    std::vector<PlayMode> modes = LoadModes(KEY_MODE_PLAYED);
    bool holds = std::find(modes.begin(), modes.end(), mode) != modes.end();
    if (holds == toAdd)
        return;
    if (toAdd)
        modes.push_back(mode);
    else
        modes.erase(std::remove(modes.begin(), modes.end(), mode), modes.end());
    WriteModes(KEY_MODE_PLAYED, modes);
}

std::vector<PlayMode> ConfigLoader::LoadPlayedModes() const {
    return LoadModes(KEY_MODE_PLAYED);
}

void ConfigLoader::SaveIntroducedModes(PlayMode mode) {
    std::vector<PlayMode> modes = LoadModes(KEY_MODE_INTRODUCED);
    if (std::find(modes.begin(), modes.end(), mode) != modes.end())
        return;
    modes.push_back(mode);
    WriteModes(KEY_MODE_INTRODUCED, modes);
}

std::vector<PlayMode> ConfigLoader::LoadIntroducedModes() const {
    return LoadModes(KEY_MODE_INTRODUCED);
}

// `world` may lie past the list: it wraps for the lookup but is stored as given, and the level is
// clamped to that world's range. Each world up to it then gets its star list padded with 0 to full
// length, while stars already earned stay.
void ConfigLoader::CheatLevel(int level, int world) {
    const WorldLevelConfig* target = GetWorldByIndex(world);
    if (!target || target->levels.empty())
        return;
    Storage::Current().Transaction([&] {
        SetWorldLevel(world);
        SetMapLevel(std::clamp(level, 0, int(target->levels.size()) - 1));
        for (int w = 0; w <= world; ++w) {
            std::vector<int> points = LoadPoints(w);
            size_t count = size_t(LevelCount(w));
            if (points.size() >= count)
                continue;
            points.resize(count, 0);
            WritePoints(w, points);
        }
    });
}

// ---- Level lookups

int ConfigLoader::LevelCount(int virtualWorld) const {
    const WorldLevelConfig* w = GetWorldByIndex(virtualWorld);
    return w ? int(w->levels.size()) : 0;
}

// Running number of a level counted from the first world, with repeated worlds counted again. With
// worlds of 3 and 5 levels, world 3, level 2 is one full pass of 8, plus 3 for the first world,
// plus 2, so 13. Negative indices and levels past the end of their world return 0, the same number
// as the very first level.
int ConfigLoader::GetFakeLevelIndex(int level, int world) const {
    const std::vector<WorldLevelConfig>& list = config.worlds;
    if (world < 0 || level < 0 || list.empty())
        return 0;
    const int64_t n = int64_t(list.size());
    const int64_t passes = world / n;
    if (passes >= MAX_WORLD_PASSES)
        return 0;
    if (level >= LevelCount(world))
        return 0;
    int64_t perPass = 0;
    for (const WorldLevelConfig& w : list)
        perPass += int64_t(w.levels.size());
    int64_t total = passes * perPass;
    for (int64_t k = 0; k < world % n; ++k)
        total += int64_t(list[size_t(k)].levels.size());
    return int(std::min<int64_t>(total + level, INT32_MAX));
}

// Boss mode looks `levelIndex` up among the bosses, ignores the world, and builds a level from the
// boss's name and path with the other members at their defaults. Normal mode wraps the world and
// clamps a level past the end to the last one. Modes other than these two give nothing.
std::optional<LevelConfig> ConfigLoader::GetLevel(int worldIndex, int levelIndex, PlayMode playMode) const {
    if (playMode == PlayMode::Boss) {
        const BossConfig* boss = config.GetBoss(levelIndex);
        if (!boss)
            return std::nullopt;
        LevelConfig level;
        level.levelName = boss->bossName;
        level.levelPath = boss->levelPath;
        return level;
    }
    if (playMode != PlayMode::Normal || levelIndex < 0)
        return std::nullopt;
    const WorldLevelConfig* world = GetWorldByIndex(worldIndex);
    if (!world || world->levels.empty())
        return std::nullopt;
    return world->levels[std::min(size_t(levelIndex), world->levels.size() - 1)];
}

std::string ConfigLoader::GetCurrentLevel() const {
    std::optional<LevelConfig> level = GetLevel(worldLevel(), mapLevel(), PlayMode::Normal);
    if (!level)
        return "";
    auto it = RemoteConfig::testLevels.find(level->levelPath);
    return it != RemoteConfig::testLevels.end() ? it->second : level->levelPath;
}

// The pointer aims into `config.worlds`; loading the config again invalidates it, so do not keep
// it.
const WorldLevelConfig* ConfigLoader::GetWorldByIndex(int index) const {
    int i = Wrap(index, config.worlds.size());
    return i < 0 ? nullptr : &config.worlds[size_t(i)];
}

int ConfigLoader::GetWorldIndexByLevelName(const std::string& levelName) const {
    for (size_t w = 0; w < config.worlds.size(); ++w)
        for (const LevelConfig& l : config.worlds[w].levels)
            if (l.levelName == levelName)
                return int(w);
    return 0;
}

// Unlike GetWorldByIndex, this does not wrap: a world index past the list gives 0, as does an
// unknown name.
int ConfigLoader::GetLevelIndexByName(const std::string& levelName, int worldIndex) const {
    if (worldIndex < 0 || size_t(worldIndex) >= config.worlds.size())
        return 0;
    const std::vector<LevelConfig>& levels = config.worlds[size_t(worldIndex)].levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].levelName == levelName)
            return int(i);
    return 0;
}

// Running number 0 reads "Tutorial", which also covers a missing loader and indices that cannot be
// numbered. With the prefix "Level ", number 13 gives "Level 13".
std::string ConfigLoader::GetLevelString(int world, int level, const std::string& prefix) {
    const ConfigLoader* loader = Instance();
    int running = loader ? loader->GetFakeLevelIndex(level, world) : 0;
    return running == 0 ? "Tutorial" : prefix + std::to_string(running);
}

// With a loop begin of 3, worlds 0 to 2 stay as they are and worlds 3, 4, 5 and 6 become 0, 1, 2
// and 0. A value below 1 turns the looping off, which also rules out a modulo by zero.
int ConfigLoader::GetLoopedWorld(int world) {
    const int loopBegin = RemoteConfig::worldLoopBegin;
    if (loopBegin >= 1 && world >= loopBegin)
        return world % loopBegin;
    return world;
}

bool ConfigLoader::IsBossLevel(const std::string& levelName) {
    return Strings::ContainsIgnoreCase(levelName, "boss");
}
bool ConfigLoader::IsBonusLevel(const std::string& levelName) {
    return Strings::ContainsIgnoreCase(levelName, "bonus");
}
bool ConfigLoader::IsSkinLevel(const std::string& levelName) {
    return Strings::ContainsIgnoreCase(levelName, "skin");
}

std::string ConfigLoader::GetBossName(const std::string& levelPath) {
    return Strings::FindIgnoreCase(levelPath, "boss", '_');
}

// ---- Bosses

const AssetRef* ConfigLoader::FindBossAvatar(const std::string& bossName) const {
    for (const AssetRef& a : config.bossAvatars)
        if (AssetName(a) == bossName)
            return &a;
    return nullptr;
}

// `running` counts every level, boss or not, so it matches GetFakeLevelIndex for the first pass
// over the worlds. A boss met again keeps its first position. Names come from the path after the
// test swap, so a swapped-in boss is listed under its own name; one without an avatar gets a
// default reference.
std::vector<BossInfo> ConfigLoader::GetAllBoss() const {
    std::vector<BossInfo> bosses;
    int running = 0;
    for (const WorldLevelConfig& world : config.worlds) {
        for (const LevelConfig& level : world.levels) {
            std::string path = level.levelPath;
            if (auto it = RemoteConfig::testLevels.find(path); it != RemoteConfig::testLevels.end())
                path = it->second;
            if (IsBossLevel(path)) {
                std::string name = GetBossName(path);
                auto seen = std::find_if(bosses.begin(), bosses.end(),
                                         [&name](const BossInfo& b) { return b.bossName == name; });
                if (seen == bosses.end()) {
                    const AssetRef* avatar = FindBossAvatar(name);
                    bosses.push_back({name, running, avatar ? *avatar : AssetRef{}});
                }
            }
            ++running;
        }
    }
    return bosses;
}

// The search includes the given level itself. The returned world is an index into the list, not
// the unwrapped one passed in.
std::optional<MapInfo> ConfigLoader::GetNextBossLevel(int worldIndex, int levelIndex) const {
    const size_t n = config.worlds.size();
    int w = Wrap(worldIndex, n);
    if (w < 0)
        return std::nullopt;
    size_t start = size_t(std::max(levelIndex, 0));
    // One full round over the worlds (and back to the start world's first levels) sees every level.
    for (size_t visited = 0; visited <= n; ++visited) {
        const std::vector<LevelConfig>& levels = config.worlds[size_t(w)].levels;
        for (size_t l = start; l < levels.size(); ++l)
            if (IsBossLevel(levels[l].levelPath))
                return MapInfo{w, int(l)};
        start = 0;
        w = int((size_t(w) + 1) % n);
    }
    return std::nullopt;
}

// Finds where the current stretch between bosses begins: just after the nearest boss before the
// given level. With worlds of 3 and 5 levels and a boss at world 0, level 1, a call for world 1,
// level 0 has running number 3, steps back over level 2, stops at level 1 and returns world 0,
// level 2.
std::optional<MapInfo> ConfigLoader::GetBeginLevelProgress(int worldIndex, int levelIndex) const {
    const int running = GetFakeLevelIndex(levelIndex, worldIndex);
    if (running <= 1)
        return MapInfo{0, 0};
    const size_t n = config.worlds.size();
    int w = Wrap(worldIndex, n);
    if (w < 0)
        return std::nullopt;
    int l = levelIndex;
    // Back from the level before this one, down to running number 0.
    for (int step = 0; step < running; ++step) {
        if (l > 0) {
            --l;
        } else {
            // Stepping back from world 0 enters the list's last world, which is the end of the
            // previous pass.
            w = w > 0 ? w - 1 : int(n) - 1;
            l = int(config.worlds[size_t(w)].levels.size()) - 1;
            if (l < 0)
                return std::nullopt;
        }
        if (IsBossLevel(config.worlds[size_t(w)].levels[size_t(l)].levelPath))
            return MapInfo{w, l + 1};
    }
    // No boss lies before the level, so the stretch begins at the very first one.
    return MapInfo{0, 0};
}

// ---- Music

AssetRef ConfigLoader::GetBackgroundMusic(int worldIndex, const AssetRef& defaultClip) const {
    // Without a world, or with no ingameMusic set for it, the caller's clip is used.
    const WorldLevelConfig* world = GetWorldByIndex(worldIndex);
    return world && !world->musics.ingameMusic.empty() ? world->musics.ingameMusic : defaultClip;
}

AssetRef ConfigLoader::GetHomeMusicByWorld(int worldIndex, const AssetRef& defaultClip) const {
    const WorldLevelConfig* world = GetWorldByIndex(worldIndex);
    return world && !world->musics.ingameMusic.empty() ? world->musics.homeMusic : defaultClip;
}

AssetRef ConfigLoader::GetBossMusicByMode(int worldIndex, int levelIndex, const AssetRef& defaultClip,
                                          PlayMode playMode) const {
    if (playMode == PlayMode::Boss) {
        const BossConfig* boss = config.GetBoss(levelIndex);
        return boss ? boss->bossMusic : defaultClip;
    }
    if (playMode == PlayMode::Normal) {
        const WorldLevelConfig* world = GetWorldByIndex(worldIndex);
        return world && !world->musics.ingameMusic.empty() ? world->musics.bossFightMusic : defaultClip;
    }
    return defaultClip;
}

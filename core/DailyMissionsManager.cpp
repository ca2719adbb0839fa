/*
 * Keeps the day's missions in memory and in the key-value store, counts game events towards them
 * and rolls new ones when a full day has passed. Public operations reach the state through
 * EnsureLoaded, which either rolls or restores on first use. Progress hooks find the slot by
 * mission kind and call AddProgress, which saves the count, raises the update event and, on
 * reaching the target, reports back so that the complete-all mission advances too. A roll must be
 * followed by UpdateLastTimestamp, because the stored time decides whether the next run restores
 * or rolls.
 */
#include "core/DailyMissionsManager.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/DailyMissionsConfig.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Storage.h"
#include "platform/util/DateFormat.h"

using platform::Log;
using platform::Storage;
namespace DateFormat = platform::DateFormat;

std::vector<DailyMission> DailyMissionsManager::missions;
bool DailyMissionsManager::dataLoaded = false;
platform::Ref<platform::GameObject> DailyMissionsManager::lastMonster;
std::optional<platform::LocalDateTime> DailyMissionsManager::lastTimestamp;
platform::Event<const DailyMission&, int> DailyMissionsManager::updateMissionProgress;
platform::Event<> DailyMissionsManager::rolloverEvent;

namespace {
constexpr const char* kTag = "missions";
// These keys name data in existing saves: change one and its old value reads as absent. Without
// the launch time, for instance, the next start rolls new missions.
constexpr const char* KEY_LAST_LAUNCH_TIME = "last-launch-time";
constexpr const char* KEY_TYPE = "daily-mission-type-";
constexpr const char* KEY_PROGRESS = "daily-mission-progress-";
constexpr const char* KEY_CLAIMED = "daily-mission-claimed-";
// Positions in the missions vector, which ResetDailies must fill in the same order.
constexpr int SLOT_GENERAL = 1;
constexpr int SLOT_KILL = 2;
constexpr int SLOT_COMPLETE_ALL = 3;
// Mission kinds a slot may draw: the general kinds BossMode..Chest, the kill kinds KillBonepig..KillPlinky.
constexpr int FIRST_GENERAL = int(DailyMissionType::BossMode);
constexpr int LAST_GENERAL = int(DailyMissionType::Chest);
constexpr int FIRST_KILL = int(DailyMissionType::KillBonepig);
constexpr int LAST_KILL = int(DailyMissionType::KillPlinky);

platform::Subscription s_monsterDead;

std::string SlotKey(const char* prefix, int slot) {
    return prefix + std::to_string(slot);
}

// The reference is either to the loader's own table or to an empty one that lives as long as the
// program. With the empty table, missions still get built, with blank texts, no rewards and a
// target of 1.
const DailyMissionsConfig& Config() {
    static const DailyMissionsConfig empty;
    const ConfigLoader* loader = ConfigLoader::Instance();
    if (!loader) {
        Log::Once("missions.no-config", platform::LogLevel::Warn, kTag,
                  "No configuration is loaded; daily missions have no texts or rewards");
        return empty;
    }
    return loader->dailyMissionsConfig;
}

// The text a kill mission looks for in a dead monster's object name (case-sensitive).
const char* KillFilter(DailyMissionType type) {
    switch (type) {
    case DailyMissionType::KillBonepig:
        return "bone-pig";
    case DailyMissionType::KillScout:
        return "scout";
    case DailyMissionType::KillSkeleton:
        return "skeleton";
    case DailyMissionType::KillStaffens:
        return "staffens";
    case DailyMissionType::KillPlinky:
        return "plinky";
    // Null marks a kind that is not advanced by kills; OnMonsterDead passes over such slots.
    default:
        return nullptr;
    }
}

// Both ends can be drawn: the upper bound is passed as last + 1 to include last itself.
DailyMissionType RandomType(int first, int last) {
    return DailyMissionType(platform::Random::RangeInt(first, last + 1));
}

// The kind is stored by name, so renumbering the enum leaves saves readable. Renaming a value does
// not: LoadData then fails to parse it and falls back to Login.
void StoreType(int slot, DailyMissionType type) {
    Storage::Current().SetString(SlotKey(KEY_TYPE, slot), EnumName(type));
}

// Besides the data this drops the event listeners and the monster subscription, so Subcribe has to
// be called again afterwards.
void ResetStatics() {
    DailyMissionsManager::missions.clear();
    DailyMissionsManager::dataLoaded = false;
    DailyMissionsManager::lastMonster = nullptr;
    DailyMissionsManager::lastTimestamp.reset();
    DailyMissionsManager::updateMissionProgress.Clear();
    DailyMissionsManager::rolloverEvent.Clear();
    s_monsterDead.Disconnect();
}

// Registers the reset during static initialisation; the comma expression merely gives the constant
// a value.
const bool kResetRegistered = (platform::Statics::Register(ResetStatics), true);
} // namespace

// Copies the table's values, so a later change to the table does not reach a mission already
// built. A kind without a row ends up with empty texts, no rewards and a target of 1.
DailyMission::DailyMission(DailyMissionType type, const DailyMissionsConfig& config) : type(type) {
    name = config.GetName(type);
    description = config.GetDescription(type);
    // A target of 0 would complete the mission before anything happened; 1 is the least that means something.
    condition = std::max(1, config.GetCondition(type));
    heartReward = config.GetHeart(type);
    coinReward = config.GetCoin(type);
    icon = config.GetSprite(type);
}

// The slot must be this mission's own index, since the store key and the event are built from it.
// With a target of 50 and progress 40, adding 25 stores 65 and announces 65; only then is the
// progress in memory cut to 50 and the mission marked completed. Once completed, further amounts
// are ignored.
void DailyMission::AddProgress(int amount, int slot) {
    if (completed)
        return;
    // Kept so that listeners of the update event can see the count before this step.
    oldProgress = progress;
    progress += amount;
    // The stored count is not capped at the target, so a later bigger target still sees all of it.
    Storage::Current().SetInt(SlotKey(KEY_PROGRESS, slot), progress);
    Storage::Current().Save();
    DailyMissionsManager::updateMissionProgress.Raise(*this, slot);
    if (progress >= condition) {
        progress = condition;
        // Must be set before OnMissionComplete: when the complete-all mission itself finishes,
        // that call comes back to this object, and the flag ends the recursion.
        completed = true;
        DailyMissionsManager::OnMissionComplete(slot);
    }
}

// Loads the state first, because before that the vector is empty and every slot would look out of
// range.
bool DailyMissionsManager::ValidSlot(int slot) {
    EnsureLoaded();
    return slot >= 0 && size_t(slot) < missions.size();
}

// The roll comes before the new timestamp is stored. If the run ends between the two, the old time
// is still in the store and the next run rolls again.
void DailyMissionsManager::EnsureLoaded() {
    if (dataLoaded)
        return;
    if (IsDayOver()) {
        ResetDailies();
        UpdateLastTimestamp();
    } else {
        LoadData();
    }
}

// Also sets lastTimestamp when the stored text parses, which the countdown relies on after a
// restore. A missing or unreadable time counts as a day that is over, and leaves lastTimestamp as
// it was.
bool DailyMissionsManager::IsDayOver() {
    std::string stored = Storage::Current().GetString(KEY_LAST_LAUNCH_TIME, "");
    if (stored.empty())
        return true;
    std::optional<platform::LocalDateTime> parsed = DateFormat::ParseDateTime(stored);
    if (!parsed) {
        Log::Warn(kTag, "\"{0}\" holds \"{1}\", which is not a time; new missions are rolled",
                  KEY_LAST_LAUNCH_TIME, stored);
        return true;
    }
    lastTimestamp = parsed;
    // Counted from the moment of the last roll, not from midnight.
    return DateFormat::HasFullDayPassed(*parsed, platform::WallClock::LocalNow());
}

void DailyMissionsManager::Subcribe() {
    if (s_monsterDead.Connected())
        return;
    s_monsterDead = LevelHooks::SubscribeMonsterDead(&DailyMissionsManager::OnMonsterDead);
}

// Only reports; it does not roll a day that ends while the state is already loaded.
// GetCurrentCountDown does that.
bool DailyMissionsManager::CheckNewDay() {
    EnsureLoaded();
    return IsDayOver();
}

// Rolls and saves unconditionally, without touching the timestamp. Clearing the vector invalidates
// pointers handed out by GetMission.
void DailyMissionsManager::ResetDailies() {
    missions.clear();
    // Set before the work, so that operations called from event listeners further down do not
    // start another load or roll.
    dataLoaded = true;
    const DailyMissionsConfig& config = Config();
    missions.emplace_back(DailyMissionType::Login, config);
    missions.emplace_back(RandomType(FIRST_GENERAL, LAST_GENERAL), config);
    missions.emplace_back(RandomType(FIRST_KILL, LAST_KILL), config);
    missions.emplace_back(DailyMissionType::CompleteAll, config);
    platform::KvStore& store = Storage::Current();
    // Kind, progress and claimed flag of all slots are written as one unit, so that a new kind is
    // not paired with the old mission's count.
    store.Transaction([&store] {
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            StoreType(slot, missions[size_t(slot)].type);
            store.SetInt(SlotKey(KEY_PROGRESS, slot), 0);
            store.SetInt(SlotKey(KEY_CLAIMED, slot), 0);
        }
    });
    store.Save();
    // Logging in counts at once.
    missions[0].AddProgress(1, 0);
    // Comes last, so listeners find the slots filled and the login already counted.
    rolloverEvent.Raise();
}

void DailyMissionsManager::UpdateLastTimestamp() {
    lastTimestamp = platform::WallClock::LocalNow();
    Storage::Current().SetString(KEY_LAST_LAUNCH_TIME, DateFormat::FormatDateTime(*lastTimestamp));
    Storage::Current().Save();
}

// Fills the counts directly instead of through AddProgress. No events are raised, and the
// complete-all mission takes its own stored count rather than counting the finished missions a
// second time.
void DailyMissionsManager::LoadData() {
    if (dataLoaded)
        return;
    // Restoring missions of a day that is over would keep them for another; roll instead.
    if (IsDayOver()) {
        EnsureLoaded();
        return;
    }
    dataLoaded = true;
    missions.clear();
    const platform::KvStore& store = Storage::Current();
    const DailyMissionsConfig& config = Config();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        std::string name = store.GetString(SlotKey(KEY_TYPE, slot), "");
        DailyMissionType type = ParseEnum<DailyMissionType>(name).value_or(DailyMissionType::Login);
        DailyMission& mission = missions.emplace_back(type, config);
        // Shown as when it was counted: a count past the target reads as the target (the store keeps it all).
        int stored = store.GetInt(SlotKey(KEY_PROGRESS, slot), 0);
        // Completion is not stored but worked out against the current target. A stored 65 is
        // completed with a target of 50, but shows as 65 and open if the table now says 100.
        mission.completed = stored >= mission.condition;
        mission.progress = mission.completed ? mission.condition : stored;
        mission.claimed = store.GetInt(SlotKey(KEY_CLAIMED, slot), 0) > 0;
    }
}

// Asking for the countdown can replace the missions, so a screen that shows it should expect
// rolloverEvent during the call.
std::string DailyMissionsManager::GetCurrentCountDown() {
    EnsureLoaded();
    platform::LocalDateTime now = platform::WallClock::LocalNow();
    // The timestamp can be absent here when ResetDailies was called directly before anything else
    // had loaded the state.
    if (!lastTimestamp || DateFormat::HasFullDayPassed(*lastTimestamp, now)) {
        ResetDailies();
        UpdateLastTimestamp();
    }
    // One hour after a roll, 86400 - 3600 leaves 82800 seconds, that is 23:00:00. The clamp's
    // upper end of 86399 shows as 23:59:59.
    double left = double(DAY_SECONDS) - double(DateFormat::SecondsBetween(*lastTimestamp, now));
    // A roll stamped in the future (the clock was set back) still shows at most one day.
    return DateFormat::FormatSpanHms(std::clamp(left, 0.0, double(DAY_SECONDS) - 1));
}

// The pointer refers to the vector element. A skip changes the mission behind it, and a roll or
// load makes it invalid, so it should not be kept.
const DailyMission* DailyMissionsManager::GetMission(int slot) {
    return ValidSlot(slot) ? &missions[size_t(slot)] : nullptr;
}

// Records the claim only; the hearts and coins are not paid out here.
void DailyMissionsManager::OnMissionClaimed(int slot) {
    if (!ValidSlot(slot))
        return;
    Storage::Current().SetInt(SlotKey(KEY_CLAIMED, slot), 1);
    Storage::Current().Save();
    missions[size_t(slot)].claimed = true;
}

// Slot 1 draws from the general kinds and slot 2 from the kill kinds; slots 0 and 3 draw from the
// whole range BossMode to KillPlinky. Neither event is raised, so the caller has to refresh what
// it shows.
void DailyMissionsManager::SkipMission(int slot) {
    if (!ValidSlot(slot))
        return;
    int first = FIRST_GENERAL, last = LAST_KILL;
    if (slot == SLOT_GENERAL)
        last = LAST_GENERAL;
    if (slot == SLOT_KILL)
        first = FIRST_KILL;
    std::vector<DailyMissionType> candidates;
    for (int t = first; t <= last; ++t) {
        auto type = DailyMissionType(t);
        // Kinds already in a slot are left out, including the one being skipped, so the skip
        // always brings a different kind.
        bool held = std::any_of(missions.begin(), missions.end(),
                                [type](const DailyMission& m) { return m.type == type; });
        if (!held)
            candidates.push_back(type);
    }
    // Without a pick the slot keeps its mission and nothing is written.
    std::optional<DailyMissionType> pick = platform::Random::Pick(candidates);
    if (!pick)
        return;
    platform::KvStore& store = Storage::Current();
    store.Transaction([&] {
        StoreType(slot, *pick);
        store.SetInt(SlotKey(KEY_PROGRESS, slot), 0);
        // The new mission starts unclaimed, also after a restart.
        store.SetInt(SlotKey(KEY_CLAIMED, slot), 0);
    });
    store.Save();
    missions[size_t(slot)] = DailyMission(*pick, Config());
}

// True while some finished mission is still waiting to be claimed.
bool DailyMissionsManager::CheckCompleted() {
    EnsureLoaded();
    return std::any_of(missions.begin(), missions.end(),
                       [](const DailyMission& m) { return m.completed && !m.claimed; });
}

bool DailyMissionsManager::CheckCompleted(int slot) {
    if (!ValidSlot(slot))
        return false;
    const DailyMission& m = missions[size_t(slot)];
    return m.completed && !m.claimed;
}

void DailyMissionsManager::OnMissionComplete(int slot) {
    (void)slot;
    // After a skip of the last slot the complete-all mission may be gone; completions are then not
    // counted anywhere.
    if (missions.size() > size_t(SLOT_COMPLETE_ALL) &&
        missions[SLOT_COMPLETE_ALL].type == DailyMissionType::CompleteAll)
        missions[SLOT_COMPLETE_ALL].AddProgress(1, SLOT_COMPLETE_ALL);
}

// Only the first slot holding the kind gets the amount; if no slot holds it, nothing happens.
void DailyMissionsManager::AddProgressOfType(DailyMissionType type, int amount) {
    EnsureLoaded();
    for (size_t slot = 0; slot < missions.size(); ++slot) {
        if (missions[slot].type != type)
            continue;
        missions[slot].AddProgress(amount, int(slot));
        return;
    }
}

void DailyMissionsManager::OnCoinCollect(int amount) {
    if (amount > 0)
        AddProgressOfType(DailyMissionType::Coins, amount);
}
void DailyMissionsManager::OnStarCollect(int amount) {
    if (amount > 0)
        AddProgressOfType(DailyMissionType::Stars, amount);
}
void DailyMissionsManager::OnBossModeComplete() {
    AddProgressOfType(DailyMissionType::BossMode, 1);
}
void DailyMissionsManager::OnLevelComplete() {
    AddProgressOfType(DailyMissionType::Levels, 1);
}
void DailyMissionsManager::OnLuckySpin() {
    AddProgressOfType(DailyMissionType::Spin, 1);
}
void DailyMissionsManager::OnIdleChest() {
    AddProgressOfType(DailyMissionType::Chest, 1);
}

// A monster matches when its object name contains the filter text, so "skeleton_02" counts for
// KillSkeleton but "Skeleton_02" does not.
void DailyMissionsManager::OnMonsterDead(const platform::Ref<platform::GameObject>& monster) {
    platform::GameObject* dead = monster.Get();
    if (!dead)
        return;
    // Counted once, also when the handler was reached more than once for the same death.
    if (lastMonster && lastMonster == monster)
        return;
    lastMonster = monster;
    EnsureLoaded();
    // All slots are checked, because a skip can put a kill mission into slot 0 or 3 as well.
    for (size_t slot = 0; slot < missions.size(); ++slot) {
        const char* filter = KillFilter(missions[slot].type);
        if (filter && dead->name().find(filter) != std::string::npos)
            missions[slot].AddProgress(1, int(slot));
    }
}

#pragma once
// The four daily missions: rolled anew when a whole day has passed since the last roll, restored from the
// key-value store otherwise, and counted by the progress hooks the level rules, the profile, the lucky
// wheel and the idle chest call. Every change is stored at once and announced to the progress toast.
//
// Slots after a roll: 0 Login, 1 a general mission (BossMode..Chest), 2 a kill mission, 3 CompleteAll.
// The state is built on first use of any operation, so no caller can see the slots before they exist.
#include <optional>
#include <string>
#include <vector>

#include "core/DailyMission.h"
#include "platform/device/WallClock.h"
#include "platform/event/Event.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

class DailyMissionsManager {
public:
    static constexpr int SLOT_COUNT = 4;
    static constexpr int DAY_SECONDS = 24 * 60 * 60;

    static std::vector<DailyMission> missions;
    static bool dataLoaded;
    static platform::Ref<platform::GameObject> lastMonster;
    // The moment of the last roll as this run knows it; none = the earliest time.
    static std::optional<platform::LocalDateTime> lastTimestamp;
    static platform::Event<const DailyMission&, int> updateMissionProgress;
    // Raised once new missions have been rolled into the slots.
    static platform::Event<> rolloverEvent;

    // Adds the kill hook to the level hub's monster-dead event; calling it again changes nothing.
    static void Subcribe();

    // True when a whole day has passed since the last roll. The first use of any operation in a run builds
    // the state (rolling when due), so right after that roll this is false and LoadData does nothing.
    static bool CheckNewDay();
    static void ResetDailies();
    static void UpdateLastTimestamp();
    static void LoadData();
    // Time left until the next roll, "hh:mm:ss"; rolls first when the day is over.
    static std::string GetCurrentCountDown();

    // Slot operations: a slot outside 0..3 gives null, false, or does nothing.
    static const DailyMission* GetMission(int slot);
    static void OnMissionClaimed(int slot);
    static void SkipMission(int slot);
    static bool CheckCompleted();
    static bool CheckCompleted(int slot);

    // Progress hooks. Coins and stars count only amounts above 0.
    static void OnCoinCollect(int amount);
    static void OnStarCollect(int amount);
    static void OnBossModeComplete();
    static void OnLevelComplete();
    static void OnLuckySpin();
    static void OnIdleChest();
    static void OnMonsterDead(const platform::Ref<platform::GameObject>& monster);

private:
    friend class DailyMission;
    static void EnsureLoaded();
    static bool IsDayOver();
    static void OnMissionComplete(int slot);
    static void AddProgressOfType(DailyMissionType type, int amount);
    static bool ValidSlot(int slot);
};

#pragma once
// One daily-mission slot: its kind, its texts, target and rewards from the configuration, and its progress.
#include <string>

#include "core/GameEnums.h"
#include "platform/template/FieldVisitor.h"

class DailyMissionsConfig;

class DailyMission {
public:
    // A fresh mission of `type` with the texts, target, rewards and icon of its configuration entry.
    DailyMission(DailyMissionType type, const DailyMissionsConfig& config);

    DailyMissionType type;
    bool completed = false;
    bool claimed = false;
    std::string name;
    std::string description;
    int coinReward = 0;
    int heartReward = 0;
    int condition = 1; // target count
    int progress = 0;
    int oldProgress = 0; // before the last change, for the toast's animation
    platform::AssetRef icon;

    // The one progress step of every hook: stores the new count of `slot`, announces it, and completes
    // the mission when the target is reached. A completed mission ignores further progress.
    void AddProgress(int amount, int slot);
};

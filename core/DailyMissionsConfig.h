#pragma once
// Designer table of the daily missions: texts, target, rewards and icon per mission kind.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/template/FieldVisitor.h"

struct DailyMissionConfig {
    DailyMissionType missionType = DailyMissionType::Login;
    std::string missionName;
    std::string missionDescription;
    int condition = 1; // target count
    int coinReward = 0;
    int heartReward = 0;
    platform::AssetRef icon;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("missionType", missionType);
        v.Field("missionName", missionName);
        v.Field("missionDescription", missionDescription);
        v.Field("condition", condition);
        v.Field("coinReward", coinReward);
        v.Field("heartReward", heartReward);
        v.Field("icon", icon);
    }
};

class DailyMissionsConfig {
public:
    // Indexed by the DailyMissionType value.
    std::vector<DailyMissionConfig> missions;

    void VisitFields(platform::FieldVisitor& v) { v.Field("missions", missions); }

    // The entry of `type`; null when the table has none.
    const DailyMissionConfig* Get(DailyMissionType type) const;

    // The entry's values; "", 0 or an empty asset when the table has no entry for the kind.
    std::string GetName(DailyMissionType type) const;
    std::string GetDescription(DailyMissionType type) const;
    int GetCondition(DailyMissionType type) const;
    int GetHeart(DailyMissionType type) const;
    int GetCoin(DailyMissionType type) const;
    platform::AssetRef GetSprite(DailyMissionType type) const;
};

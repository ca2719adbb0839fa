/*
 * Serves the daily mission table one value at a time. The value getters go through Get and turn a
 * missing row into an empty or zero value, so their callers need no null check.
 */
#include "core/DailyMissionsConfig.h"

// The pointer leads into the missions vector, so it holds only until that table is changed.
const DailyMissionConfig* DailyMissionsConfig::Get(DailyMissionType type) const {
    // The table is laid out by kind; an entry out of place is still found by its own kind.
    size_t i = size_t(type);
    if (i < missions.size() && missions[i].missionType == type)
        return &missions[i];
    // If a kind is listed twice and neither row sits at its own index, the first one wins.
    for (const DailyMissionConfig& m : missions)
        if (m.missionType == type)
            return &m;
    return nullptr;
}

std::string DailyMissionsConfig::GetName(DailyMissionType type) const {
    const DailyMissionConfig* c = Get(type);
    return c ? c->missionName : std::string();
}
std::string DailyMissionsConfig::GetDescription(DailyMissionType type) const {
    const DailyMissionConfig* c = Get(type);
    return c ? c->missionDescription : std::string();
}
int DailyMissionsConfig::GetCondition(DailyMissionType type) const {
    const DailyMissionConfig* c = Get(type);
    return c ? c->condition : 0;
}
int DailyMissionsConfig::GetHeart(DailyMissionType type) const {
    const DailyMissionConfig* c = Get(type);
    return c ? c->heartReward : 0;
}
int DailyMissionsConfig::GetCoin(DailyMissionType type) const {
    const DailyMissionConfig* c = Get(type);
    return c ? c->coinReward : 0;
}
platform::AssetRef DailyMissionsConfig::GetSprite(DailyMissionType type) const {
    const DailyMissionConfig* c = Get(type);
    return c ? c->icon : platform::AssetRef{};
}

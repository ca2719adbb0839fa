/*
 * Tells whether the hero is still shielded after a change of health, and finds or removes door
 * keys by a linear search of the held list.
 */
#include "core/GameInfo.h"

#include <algorithm>

#include "platform/time/Time.h"

bool GameInfo::immortal() const {
    return platform::Time::time() - startImmortalTime < IMMORTAL_TIME;
}

bool GameInfo::HasKey(const std::string& key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void GameInfo::RemoveKey(const std::string& key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end())
        keys.erase(it);
}

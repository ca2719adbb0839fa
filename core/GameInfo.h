#pragma once
// The records of one run: the level being played (GameInfo), its outcome for the home view (LevelResult)
// and the chain-lightning values of the passive skill (LightningInfo).
#include <optional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/math/Vector.h"

class GameInfo {
public:
    // Seconds of engine time after a change of heart health during which the hero cannot lose another.
    static constexpr double IMMORTAL_TIME = 0.5;

    GameInfo(int treasureKeys, int level, int world, PlayMode playMode)
        : level(level), playMode(playMode), world(world), treasureKeys(treasureKeys) {}

    int level = 0; // index inside its world, or the boss index in Boss mode
    PlayMode playMode = PlayMode::Normal;
    int world = 0;
    int health = 3;                // heart health of the run
    int levelCoin = 0;             // coins of the level, in units
    int damageRatio = 1;           // the hero's damage multiplier of the run (a damage boost)
    std::vector<std::string> keys; // door keys held; duplicates allowed
    std::optional<platform::Vec2> savePoint;
    int treasureKeys = 0;
    double startImmortalTime = 0; // engine time of the last accepted change of `health`
    std::string levelPath;

    bool immortal() const;
    bool HasKey(const std::string& key) const;
    void AddKey(const std::string& key) { keys.push_back(key); }
    // Removes the first occurrence only.
    void RemoveKey(const std::string& key);
};

class LevelResult {
public:
    PlayMode playMode = PlayMode::Normal;
    bool isReplay = false; // the level was not the frontier when the run began
    bool isComplete = false;
    int mapLevel = 0;
    int worldLevel = 0;
    int fakeLevelIndex = 0;     // running level number
    int oldCoin = 0;            // coin total before the level's coins were credited
    int coin = 0;               // the level's coins, in units
    int maxPoint = 0;           // stars in the level
    int point = 0;              // stars collected
    int fakePoint = 0;          // stars already won in earlier runs
    std::string collectedStars; // comma list of star identifiers
    int bonusHeart = 0;         // free revives left in the run
    bool superSpin = false;
    std::string skin; // kept from the run for the combo offer
    std::string weapon;
    int monsterKilled = 0;

    int remainPoint() const { return maxPoint - point; }
};

struct LightningInfo {
    int lightningDamage = 0;   // per bolt
    float lightningRadius = 0; // world units around the first monster hit
    int bounceCount = 0;       // chain steps
    float chainDelay = 0;      // seconds between two steps
    float damageRatio = 0;
};

#pragma once
// One row of a crate's reward table, and the throw that crates share.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class GameObject;
}

enum class CrackingChestRewardType { Coin = 0, Heart = 1, HealPotionMini = 2, HealPotionLarge = 3 };
EMBER_ENUM_NAMES(CrackingChestRewardType, {"Coin", 0}, {"Heart", 1}, {"HealPotionMini", 2},
                 {"HealPotionLarge", 3})

struct CrackingChestReward {
    CrackingChestRewardType rewardType = CrackingChestRewardType::Coin;
    int value = 0;     // items the row throws
    int spawnRate = 0; // chance in percent

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("rewardType", rewardType);
        v.Field("value", value);
        v.Field("spawnRate", spawnRate);
    }
    // A roll r in [0, 100) throws the row when r < spawnRate: 100 % always, 0 % never.
    bool Drops(int roll) const { return value > 0 && roll < spawnRate; }
};

namespace CrackingRewards {
// Throws `count` copies of `address` from `at` (1 m up) under `parent`, each pushed once by (u, force.y)
// with u uniform in [-force.x, force.x]; `impulse` pushes as an impulse, else as a force.
void Throw(const platform::AssetRef& address, int count, platform::Vec3 at, platform::GameObject* parent,
           platform::Vec2 force, bool impulse);
} // namespace CrackingRewards

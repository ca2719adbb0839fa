#pragma once
// Designer table of a lucky wheel (the normal one and the super one share the form): its prizes with
// their chances, and the sprite that shows each kind of prize.
#include <vector>

#include "core/GameEnums.h"
#include "platform/template/FieldVisitor.h"

class LuckySpinConfig {
public:
    struct Info {
        RewardType type = RewardType::Coin;
        int quantity = 0;
        float percentToGet = 0; // weight of this slice, in percent

        void VisitFields(platform::FieldVisitor& v) {
            v.Field("type", type);
            v.Field("quantity", quantity);
            v.Field("percentToGet", percentToGet);
        }
    };
    struct RewardSprite {
        RewardType type = RewardType::Coin;
        platform::AssetRef sprite;

        void VisitFields(platform::FieldVisitor& v) {
            v.Field("type", type);
            v.Field("sprite", sprite);
        }
    };

    std::vector<Info> luckySpinInfos;
    std::vector<RewardSprite> rewardSprites;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("luckySpinInfos", luckySpinInfos);
        v.Field("rewardSprites", rewardSprites);
    }

    // Sprite of the first entry of that kind; null when there is none.
    const platform::AssetRef* GetRewardSprite(RewardType type) const {
        for (const RewardSprite& r : rewardSprites)
            if (r.type == type)
                return &r.sprite;
        return nullptr;
    }
};

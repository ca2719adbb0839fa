#pragma once
// The rewarded-video bubbles that hold hearts, coins, the coin magnet or a drop of items: the standing bubble
// (ObjectAds) and the token that goes at the hero's first touch. AdsBubble is what the standing and the
// fleeing bubble (ObjectAdsPath) share: the label, the icon and the reward of each type.
#include <string>
#include <vector>

#include "level_objects/RewardBubble.h"

namespace platform {
class SpriteRenderer;
class TextRenderer;
} // namespace platform

// The values are the level data's; Teleport is only held by the fleeing bubble.
enum class AdsBubbleType { Heart = 0, Coin = 1, Magnet = 2, DuvAduv = 3, Teleport = 4 };

class AdsBubble : public RewardBubble {
public:
    AdsBubbleType m_spriteType = AdsBubbleType::Heart;
    int m_quantity = 1; // hearts, coin units, or a count shown on the label
    platform::Ref<platform::SpriteRenderer> m_sprite;
    platform::Ref<platform::TextRenderer> m_text;
    std::vector<std::string> m_sprites; // one icon per type, by the type's value
    platform::Ref<platform::GameObject> m_textCointEffect;
    platform::Vec3 m_destination{}; // the teleport's arrival (fleeing bubble only)

    void VisitFields(platform::FieldVisitor& v) override;

    // The label of a type and quantity at the run's coin level: "" where the type shows none.
    static std::string LabelFor(AdsBubbleType type, int quantity, int extraCoin);
    static const char* PlacementFor(AdsBubbleType type);
    void UpdateText();
    void UpdateSprite();

protected:
    std::string Placement() const override { return PlacementFor(m_spriteType); }
    void AfterVideo() override;
    void Open() override { CollectReward(); }
    void CollectReward();
    void ShowCoinEffect();
    void DropItemDuvAduv();
};

class ObjectAds : public AdsBubble {
protected:
    // The icon follows the type, so the level data sets the type alone.
    void Prepare() override { UpdateSprite(); }
    int FormDelayFrames() const override { return 3; }
};

// A token that disappears at the hero's first touch.
class ObjectAdsTokenIngame : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    bool collected() const { return m_collected; }

private:
    bool m_collected = false;
};

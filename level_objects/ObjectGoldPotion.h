#pragma once
// The gold potion: a winged potion bubble that, opened (free or after a video), releases a golden circle
// growing to its radius; what the circle touches and accepts turns to gold and is removed. A potion with
// nothing in reach that could turn asks for no video: the player is never sold a circle that removes nothing.
#include <functional>
#include <string>

#include "level_objects/RewardBubble.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class CircleCollider2D;
class ParticleSystem;
} // namespace platform

// Who turns to gold in the circle.
struct GoldPotionTargets {
    // The object to remove for a collider's object (itself or a parent), or null when it does not accept:
    // a live monster of the level accepts; the older hit-point generation answers through `older`.
    static platform::GameObject* Find(platform::GameObject& touched);
    // The older hit-point generation: the object of the ObjectBase found on `touched` or above it when its
    // Transform() answers true, else null (a seam tests replace).
    static std::function<platform::GameObject*(platform::GameObject& touched)> older;
    // Whether anything within `radius` metres of `center` would turn.
    static bool AnyInReach(platform::Vec3 center, float radius);
};

class ObjectGoldPotion : public RewardBubble {
public:
    float m_showTime = 3; // seconds for the circle to reach full size; also the core particles' lifetime
    float m_radius = 4;   // metres: the circle's final radius
    platform::Ref<platform::CircleCollider2D> m_effColiider;
    platform::Ref<platform::ParticleSystem> m_claimEff, m_spreadEff, m_coreSpreadEff, m_core2SpreadEff;
    std::string m_audioCollect, m_audioSpread;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    // Releases the circle.
    void Broken();
    bool spreading() const { return m_spreading; }

protected:
    std::string Placement() const override { return "WATCH_AD_INGAME_GOLD_POTION"; }
    bool Offered() const override;
    void AfterVideo() override;
    void Open() override { Broken(); }
    void Prepare() override;
    void Update(float dt) override;

private:
    void StopSounds();
    platform::TweenHandle m_spreadTween;
    platform::Ref<platform::GameObject> m_collectSound, m_spreadSound;
    bool m_spreading = false;
    bool m_offered = false;
    float m_offerCheck = 0; // seconds until the next look for something in reach
};

// Sits on the circle's collider and turns what it touches to gold.
class ObjectGoldPotionChild : public platform::Component {
public:
    std::string m_audioTransform;
    platform::AssetRef m_transformEff; // the gold sparks where an object turned (optional)

    void VisitFields(platform::FieldVisitor& v) override;
    void LateUpdate(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;
    int transformed() const { return m_transformed; }

private:
    std::vector<platform::Ref<platform::GameObject>> m_sounds;
    int m_transformed = 0;
};

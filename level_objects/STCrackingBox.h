#pragma once
// A crate the hero breaks with hits: when its hit points run out it shows its break effect and, a moment
// later, throws out the coins, hearts and heal potions its reward table draws.
#include <memory>
#include <string>
#include <vector>

#include "enemies/STObjectInteractive.h"
#include "level_objects/CrackingChestReward.h"
#include "platform/physics/BoxCollider2D.h"

class STCrackingBox : public STObjectInteractive {
public:
    std::vector<CrackingChestReward> m_rewards;
    platform::Vec2 m_force{100, 300}; // sideways range and upward push of the throw
    float m_brokenDelay = 0.02f;      // seconds
    platform::Ref<platform::GameObject> m_effectBroken;
    platform::AssetRef m_coinObj, m_heartObj, m_healPotionMini, m_healPotionLarge;
    std::vector<std::string> m_audiosBreak;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& info) override;
    void Dead() override;
    void OnDeadFinish() override;

    bool broken() const { return m_thrown; }

private:
    platform::Routine IBreak();
    void BreakEffect();
    const platform::AssetRef& TemplateOf(CrackingChestRewardType type) const;
    void RemoveWhenDone();
    platform::Ref<platform::BoxCollider2D> m_collider;
    platform::Ref<platform::GameObject> m_parent;
    std::shared_ptr<DamageDealerInfo> m_damageDealer;
    bool m_thrown = false;
    bool m_deadFinished = false;
};

// The older crate: breaks when the hero's body bumps into it.
class ObjectCrackingBox : public platform::Component {
public:
    std::vector<CrackingChestReward> m_rewards;
    platform::Vec2 m_force{100, 300};
    float m_brokenDelay = 0.02f;
    platform::Ref<platform::SkeletonAnimation> m_skeleton;
    platform::AssetRef m_coinObj, m_heartObj;
    std::vector<std::string> m_audiosBreak;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;

    bool broken() const { return m_broken; }

private:
    platform::Routine IBreak();
    bool m_breaking = false;
    bool m_broken = false;
    platform::Ref<platform::BoxCollider2D> m_collider;
};

// Breaks any current crate it touches at one blow.
class STObjectBoxHitter : public platform::Component {
public:
    void OnTriggerEnter2D(platform::Collider2D& other) override { Strike(other.gameObject()); }
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;

private:
    void Strike(platform::GameObject& target);
};

#pragma once
// The bow's arrow: it flies straight for a while, then falls, hits the first thing it touches and breaks.
// Its record is never critical, so an arrow hit brings no hit-stop or shake.
#include <memory>
#include <string>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Rigidbody2D;
}
class Bow;

class Arrow : public platform::Component {
public:
    static constexpr float MAX_LIFETIME = 10; // seconds; an arrow that never touches anything ends anyway
    static constexpr float HEARING_DISTANCE = 10;
    static constexpr float FX_LIFETIME = 3; // seconds before the break effect is removed

    float m_straightFlyTime = 3; // seconds
    float m_fallGravity = 3;
    platform::AssetRef m_fxMonsterBeingHit;
    platform::Ref<platform::Transform> m_effPoint;
    std::string m_hitAudio;

    std::shared_ptr<DamageDealerInfo> m_damageDealerInfo;
    bool m_ready = false;
    platform::Vec2 m_direction;
    float m_speed = 0;
    platform::Ref<platform::Rigidbody2D> m_rigidbody2D;
    float m_straightTimer = 0; // seconds flown
    float m_lifeTimer = 0;
    platform::Ref<Bow> m_bow;

    float StraightFlyTime() const { return m_straightFlyTime; }
    void Init(int damage, platform::Vec2 direction, float speed, Bow* bow);

    void FixedUpdate(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    // What an arrow passes through: the hero and its sensing children, and the monsters' range triggers.
    static bool Ignores(const platform::Collider2D& other);
};

#pragma once
// The wind blade a sword throws: it flies straight ahead of where it was thrown, grows a little, fades out
// after 0.4 s (and keeps flying and hitting), passes through what it hits and ends after its life time.
#include <memory>
#include <string>
#include <vector>

#include "level/DamageDealerInfo.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Rigidbody2D;
class SpriteRenderer;
} // namespace platform
class Weapon;

class Wind : public platform::Component {
public:
    static constexpr float FADE_DELAY = 0.2f; // seconds before the blade starts to fade
    static constexpr float FADE_TIME = 0.2f;  // seconds of the fade
    static constexpr float GROWTH = 1.2f;     // scale reached at the end of its life

    platform::Ref<platform::SpriteRenderer> m_renderer;
    std::shared_ptr<DamageDealerInfo> m_damageDealerInfo;
    bool m_ready = false;
    int m_direction = 1;
    float m_speed = 0, m_lifeTime = 0, m_delayHitTime = 0; // units per second, seconds, seconds
    float m_lifeTimer = 0, m_delayHitTimer = 0;
    platform::Ref<platform::Rigidbody2D> m_rigidbody2D;

    void Init(int damage, int direction, float speed, float lifeTime, float delayHitTime);

    void FixedUpdate(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

// What a sword needs to throw blades: its designer fields and the throw itself.
struct WindThrow {
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_wind;             // the blade template
    std::vector<std::string> m_windSprite; // blade sprites for the character skins "5", "6", "7"
    int m_windDamage = 10;
    float m_windSpeed = 10;   // units per second
    float m_windLifeTime = 3; // seconds
    std::string m_audioWind;

    // The fields, written flat among the sword's own.
    void VisitFields(platform::FieldVisitor& v);
    // One blade from the shot point under the hero's parent, flying the way the hero faces; it may hit
    // after `delayHit` seconds. The blade's damage is always m_windDamage, never the swing's roll.
    void Throw(Weapon& weapon, float delayHit) const;
};

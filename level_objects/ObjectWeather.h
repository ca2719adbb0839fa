#pragma once
// A zone where a weather (rain or wind) blows while the hero is inside; its particle effects play from
// the start.
#include "level/LevelEnums.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

namespace platform {
class ParticleSystem;
class BoxCollider2D;
} // namespace platform

class ObjectWeather : public platform::Component {
public:
    Weather m_weather = Weather::None;
    platform::Ref<platform::ParticleSystem> m_rainEff, m_dustEff, m_sparkStoneEff, m_windEff;
    platform::Ref<platform::BoxCollider2D> m_collider;
    float m_width = 100; // metres
    float m_height = 20; // metres
    float m_rate = 3000; // particles per second

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    // Editing aid: the zone's box from its size.
    void UpdateSize();
};

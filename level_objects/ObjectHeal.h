#pragma once
// The heal orb a checkpoint releases: it rises for 2 s, then homes in on the hero and refills the run's
// hearts on contact.
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"

class ObjectHeal : public platform::Component {
public:
    static constexpr float RISE = 2; // metres
    static constexpr float RISE_SECONDS = 2;
    static constexpr float HOMING_FRACTION = 0.1f; // of the remaining distance per frame

    int m_healValue = 1;

    void VisitFields(platform::FieldVisitor& v) override;
    void Init(int value, platform::Vec3 startPos, platform::Transform* target);
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerStay2D(platform::Collider2D& other) override;

    bool homing() const { return bool(m_target); }

private:
    void TryHeal(const platform::Collider2D& other);
    platform::Ref<platform::GameObject> m_target;
    bool m_taken = false;
};

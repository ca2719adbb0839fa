#pragma once
// A boulder rolling under physics: its picture spins with its speed, it rumbles while it rolls on the
// ground and thuds when it lands after a fall. It hurts nobody by itself.
#include <string>

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectRock : public platform::Component {
public:
    platform::Ref<platform::Rigidbody2D> m_rigidbody;
    platform::Ref<platform::Transform> m_rock;
    platform::LayerMask m_groundMask;
    std::string m_audioRoll;
    std::string m_audioImpact;

    bool onGround() const { return m_isOnGround; }
    bool falling() const { return m_isFalling; }
    bool rolling() const { return m_soundRoll.Get() != nullptr; }

    void Awake() override;
    void Update(float dt) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::CircleCollider2D> m_collider;
    bool m_isOnGround = false;
    bool m_isFalling = false;
    platform::Ref<platform::GameObject> m_soundRoll, m_soundImpact;
};

// Spins `picture` by the body's horizontal speed: one degree per frame for each metre per second.
void SpinWithSpeed(platform::Transform* picture, const platform::Rigidbody2D* body);

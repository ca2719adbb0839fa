#pragma once
// The older projectiles. The arc shot waits until the hero touches it, then flies along an arc to its
// target (following it if it moves) and hits it with "OnHit". The lobbed spore jumps from its shot point to
// a landing point ahead of its shooter and bursts on the first thing it meets, costing the hero a heart.
// Launchers call Init; nothing in the levels does yet.
#include <string>

#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectBulletCircular : public platform::Component {
public:
    static platform::Event<> cicularActivedEvent;

    float m_speed = 0.5f;
    bool m_clockwise = false;
    float m_centerOffset = 3;
    platform::Ref<platform::Transform> m_target;

    bool actived() const { return m_actived; }
    void Init(float speed, bool clockwise, float centerOffset, platform::Transform* target);
    void StartMove();
    // A shot the level placed (no launcher called Init) starts from where it stands.
    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    float m_slerpTime = 0;
    platform::Vec3 m_startPos;
    bool m_actived = false;
    bool m_initialised = false;
};

class ObjectBulletMushroom : public platform::Component {
public:
    platform::Ref<platform::GameObject> m_bulletIcon;
    platform::Ref<platform::GameObject> m_fxExplode;
    float m_minXRange = 6;
    float m_maxRange = 10;
    float m_flyTime = 1.5f;
    std::string m_audioExplode;

    bool flying() const { return m_start; }
    // Where a spore shot from `shotPoint` by `parent` lands.
    platform::Vec3 LandingPoint(const platform::Transform& shotPoint,
                                const platform::Transform& parent) const;
    void Init(platform::Transform& shotPoint, platform::Transform& parent);
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_start = false;
    platform::Ref<platform::GameObject> m_soundExplode;
};

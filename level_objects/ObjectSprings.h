#pragma once
// Spring pads fling a body along their up axis by sending it "OnBounce" with the launch velocity. The older
// pad takes landings on its top edge; the current pad takes any body entering its trigger. All pads of one
// kind lock together from a launch until the launched body has left that pad, and a pad ignores the body
// it launched for 0.5 s. A pad that goes away while it holds the lock releases it.
#include <string>
#include <unordered_map>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/event/Event.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class SpringPad : public platform::Component {
public:
    static constexpr float RELAUNCH_TIME = 0.5f;

    float m_force = 4500;
    platform::Ref<platform::SkeletonAnimation> m_animator;
    std::string m_audio;

    bool locked() const { return m_collid; }
    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    // The event every pad of the concrete kind shares.
    virtual platform::Event<bool>& ClassEvent() const = 0;
    // The launch animation, played once.
    virtual const char* LaunchAnimation() const = 0;
    // Launches `body` unless the pad is locked or launched it less than 0.5 s ago.
    bool TryLaunch(platform::Rigidbody2D& body);
    // The launched body's contact with this pad has ended: every pad of the kind unlocks.
    void Release(const platform::Rigidbody2D& body);
    bool m_collid = false;

private:
    std::unordered_map<uint64_t, double> m_timer; // body id -> game time of its launch
    bool m_holdsLock = false;
};

class ObjectSpringsEffect : public SpringPad {
public:
    platform::Ref<platform::BoxCollider2D> m_boxCollider;
    float m_size = 3;
    static platform::Event<bool> m_triggerEvent;

    void Start() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnCollisionExit2D(const platform::Collision2D& collision) override;
    // The box takes the width m_size.
    void UpdateSize();
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Event<bool>& ClassEvent() const override { return m_triggerEvent; }
    const char* LaunchAnimation() const override { return "activated"; }
};

class STObjectSprings : public SpringPad {
public:
    static platform::Event<bool> m_triggerEvent;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

protected:
    platform::Event<bool>& ClassEvent() const override { return m_triggerEvent; }
    const char* LaunchAnimation() const override { return "touch"; }
};

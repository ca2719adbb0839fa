#pragma once
// A door key: pulses where it lies; touched by the hero it joins the run's keys and trails behind the hero
// until the hero reaches its lock, then flies into the lock and sends its name on the trigger bus.
#include <string>

#include "level_objects/ObjectFollowable.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class SkeletonAnimation;
}

class STObjectKey : public ObjectFollowable {
public:
    static constexpr platform::Vec3 TRAIL_OFFSET{-1, 2, 0}; // metres per trailing place in x, fixed in y

    std::string m_key;
    platform::Ref<platform::GameObject>
        m_effect; // pickup effect; its skeleton's one animation marks the pickup
    std::string m_audio = "collect-gem";
    float m_smoothTime = 3; // seconds per trailing place
    platform::Ref<platform::GameObject> m_lightEff;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnDestroy(platform::DestroyReason reason) override;

    bool pickedUp() const { return m_stop; }
    bool following() const { return bool(m_target); }

private:
    bool m_stop = false;
    bool m_active = false;
    platform::Vec3 m_baseScale{1, 1, 1};
    platform::Ref<platform::GameObject> m_target;
    platform::Vec3 velocity;
    platform::TweenHandle m_pulse;
};

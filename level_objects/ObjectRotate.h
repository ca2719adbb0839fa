#pragma once
// The rotator: a body or picture that sweeps between two limit directions or turns whole turns. Without a
// key it starts by itself; every bus event with its key pauses and resumes it, or with m_canInvert reverses
// it (a finished one-way sweep then sweeps back from its end). A sweep that has to cross 0 degrees is
// brought into one direction of travel; reversing it swaps the limit angles themselves, not the values the
// crossing produced, so the way back starts from the angle the rotator actually stands at.
#include <string>

#include "level/GameController.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

class ObjectRotate : public platform::Component {
public:
    std::string m_key;
    float m_timeRotate = 1;
    bool m_useLimits = true;
    platform::Vec2 m_minAngle, m_maxAngle;
    bool m_clockwise = false;
    bool m_loop = false;
    std::string m_loopType = "Yoyo"; // "Restart", "Yoyo" or "Incremental"
    bool m_canInvert = false;

    bool state() const { return m_state; }
    bool moving() const { return m_tweener.IsValid() && m_tweener.TimeScale() > 0 && !m_tweenerKilled; }
    bool motionKilled() const { return m_tweenerKilled; }
    float minAngleValue() const { return m_minAngleValue; }
    float maxAngleValue() const { return m_maxAngleValue; }
    // The rotator's angle now, in degrees (its body's when it has one).
    float Angle() const;
    platform::LoopType loopType() const;

    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void Play();
    // Pauses the motion; nothing to pause before the first one.
    void Stop();
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectRotate>& b);

private:
    void OnTrigger(const std::string& key);
    void SetAngle(float degrees);
    platform::Ref<platform::Rigidbody2D> m_rig;
    bool m_state = false;
    platform::TweenHandle m_tweener;
    bool m_hasMotion = false;
    float m_minAngleValue = 0, m_maxAngleValue = 0;
    bool m_tweenerKilled = false;
};

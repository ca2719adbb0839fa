/*
 * Turns an object through one tween whose values go to the physics body if there is one, otherwise
 * to the transform. Awake fixes the limit angles and the starting pose, Play creates the tween or
 * resumes a paused one, and Stop freezes it. Key events go through OnTrigger, which chooses
 * between play, pause and reversal.
 */
#include "level_objects/ObjectRotate.h"

#include "level_objects/ObjectMotion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void ObjectRotate::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_timeRotate", m_timeRotate);
    v.Field("m_useLimits", m_useLimits);
    v.Field("m_minAngle", m_minAngle);
    v.Field("m_maxAngle", m_maxAngle);
    v.Field("m_clockwise", m_clockwise);
    v.Field("m_loop", m_loop);
    v.Field("m_loopType", m_loopType);
    v.Field("m_canInvert", m_canInvert);
}

void ObjectRotate::Reflect(TypeBuilder<ObjectRotate>& b) {
    b.Method("Stop", &ObjectRotate::Stop);
    b.Method("Play", &ObjectRotate::Play);
}

void ObjectRotate::Awake() {
    Listen(GameController::triggerEvent,
           [this](const std::string& key, bool, const GameController::ObjectRef&) { OnTrigger(key); });
    m_state = false;
    m_rig = GetComponent<Rigidbody2D>();
    const Vec2 p = transform().position().xy();
    // Limits are worked out once from the position at Awake, so moving the object later does not
    // change them. m_rig must already be set, because SetAngle picks its target by it.
    m_minAngleValue = ObjectMotion::AngleOf(p, m_minAngle);
    m_maxAngleValue = ObjectMotion::AngleOf(p, m_maxAngle);
    if (m_useLimits)
        SetAngle(m_minAngleValue);
}

void ObjectRotate::Start() {
    if (m_key.empty()) {
        m_state = true;
        Play();
    }
}

void ObjectRotate::OnDestroy(DestroyReason) {
    TransformTweens::Kill(transform());
    // The value tweens made by Play are not bound to the transform, so they are stopped through
    // the handle.
    m_tweener.Kill();
}

float ObjectRotate::Angle() const {
    if (const Rigidbody2D* body = m_rig.Get())
        return body->rotation();
    return transform().eulerAngles().z;
}

LoopType ObjectRotate::loopType() const {
    if (m_loopType == "Restart")
        return LoopType::Restart;
    if (m_loopType == "Incremental")
        return LoopType::Incremental;
    // Any other text, misspelt or empty, falls back to Yoyo.
    return LoopType::Yoyo;
}

void ObjectRotate::SetAngle(float degrees) {
    if (Rigidbody2D* body = m_rig.Get()) {
        // Once started, a kinematic body is turned by the physics step; the initial pose is set
        // directly.
        if (body->isKinematic() && isStarted())
            body->MoveRotation(degrees);
        else
            body->SetRotation(degrees);
        return;
    }
    transform().SetEulerAngles({0, 0, degrees});
}

void ObjectRotate::Play() {
    // A live tween is only unfrozen, so it carries on from where Stop left it.
    if (m_tweener) {
        m_tweener.SetTimeScale(1);
        return;
    }
    Ref<ObjectRotate> self(this);
    TweenHandle motion;
    if (m_useLimits) {
        const ObjectMotion::Sweep sweep =
            ObjectMotion::WrapSweep(m_minAngleValue, m_maxAngleValue, m_clockwise);
        // The sweep may run on shifted values, so the offset is taken off again before the angle
        // is applied.
        motion =
            Tweens::Virtual(sweep.start, sweep.end, m_timeRotate, [self, offset = sweep.offset](float v) {
                if (ObjectRotate* r = self.Get())
                    r->SetAngle(v - offset);
            });
    } else if (m_rig) {
        // These are absolute angles counted from 0: halfway through a clockwise turn the body is
        // at -180.
        motion = Tweens::Virtual(0, m_clockwise ? -360.f : 360.f, m_timeRotate, [self](float v) {
            if (ObjectRotate* r = self.Get())
                r->SetAngle(v);
        });
    } else {
        const Vec3 e = transform().eulerAngles();
        // FastBeyond360 makes the full turn; a shortest-way rotation would treat 360 as 0.
        motion = TransformTweens::Rotate(transform(), {e.x, e.y, m_clockwise ? -360.f : 360.f}, m_timeRotate,
                                         RotateMode::FastBeyond360);
    }
    motion.SetEase(Ease::Linear)
        .OnStart([self] {
            if (ObjectRotate* r = self.Get())
                r->m_tweenerKilled = false;
        })
        .OnKill([self] {
            if (ObjectRotate* r = self.Get())
                r->m_tweenerKilled = true;
        });
    if (m_loop)
        motion.SetLoops(-1, loopType());
    m_tweener = motion;
    m_tweenerKilled = false;
    m_hasMotion = true;
}

void ObjectRotate::Stop() {
    // Time scale 0 keeps the tween and its progress, which Play relies on to resume.
    m_tweener.SetTimeScale(0);
}

void ObjectRotate::OnTrigger(const std::string& key) {
    if (key != m_key)
        return;
    const bool wasOn = m_state;
    m_state = !m_state;
    if (m_canInvert && m_hasMotion) {
        // A finished sweep has no tween left to reverse, so a new one is built the other way: 30
        // to 90 anticlockwise becomes 90 to 30 clockwise. The handle is cleared first, or Play
        // could take it for a paused motion.
        if (m_useLimits && (m_tweenerKilled || !m_tweener)) {
            m_tweener = {};
            m_clockwise = !m_clockwise;
            std::swap(m_minAngleValue, m_maxAngleValue);
            Play();
        } else if (m_tweener.IsBackwards()) {
            m_tweener.PlayForward();
        } else {
            m_tweener.PlayBackwards();
        }
        return;
    }
    if (!wasOn)
        Play();
    else
        Stop();
}

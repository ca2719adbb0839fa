/*
 * Draws a beam by scaling the object along x, with one tween at a time writing the length. Init
 * fixes the target length and angle and starts the growth; Update moves only the position, so a
 * later move of the end changes neither. The death of the end monster starts Shrink, which
 * finishes by destroying the object.
 */
#include "enemies/STObjectMagicLine.h"

#include "level/GameController.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void STObjectMagicLine::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_spreadOutTime", m_spreadOutTime);
    v.Field("m_spreadInTime", m_spreadInTime);
}

void STObjectMagicLine::Awake() {
    // Taken first because SetLength writes it back with every change of length.
    m_baseScaleY = transform().localScale().y;
    SetLength(0);
    Listen(GameController::monsterDeadEvent, [this](const Ref<GameObject>& monster) {
        const GameObject* dead = monster.Get();
        const Transform* end = m_end.Get();
        if (dead && end && &dead->transform() == end)
            Shrink();
    });
}

void STObjectMagicLine::OnDestroy(DestroyReason) {
    m_tween.Kill();
}

void STObjectMagicLine::SetLength(float x) {
    transform().SetLocalScale(Vec3(x, m_baseScaleY, 1));
}

void STObjectMagicLine::Init(Transform* start, Transform* end) {
    m_start = start;
    m_end = end;
    if (start)
        transform().SetPosition(start->position());
    const float distance = start && end ? (end->position() - start->position()).Magnitude() : 0;
    // Two scale units a metre, one short; never below nothing, which would mirror the beam.
    m_targetScaleX = std::max(0.f, 2 * distance - 1);
    SetLength(0);
    Grow();
}

void STObjectMagicLine::Grow() {
    const Transform* start = m_start.Get();
    const Transform* end = m_end.Get();
    Vec2 d = start && end ? (end->position() - start->position()).xy() : Vec2();
    // Start and end on one point give no direction, so the angle is 0; an end straight above gives
    // 90.
    const float angle = d.Magnitude() <= 1e-5f ? 0.f : Math::Atan2Deg(d.y, d.x);
    transform().SetEulerAngles(Vec3(0, 0, angle));
    m_tween.Kill();
    Ref<STObjectMagicLine> self(this);
    m_tween = Tweens::Virtual(0, m_targetScaleX, m_spreadOutTime, [self](float x) {
        if (STObjectMagicLine* s = self.Get())
            s->SetLength(x);
    });
}

void STObjectMagicLine::Shrink() {
    m_tween.Kill();
    Ref<STObjectMagicLine> self(this);
    // Starts from the present length, so a beam still growing does not jump to full size first.
    m_tween = Tweens::Virtual(transform().localScale().x, 0, m_spreadInTime, [self](float x) {
                  if (STObjectMagicLine* s = self.Get())
                      s->SetLength(x);
              }).OnComplete([self] {
        STObjectMagicLine* s = self.Get();
        if (!s)
            return;
        // Announced while the object still exists, so a listener can still reach it through the
        // Ref.
        GameController::ObjectDestroyed(Ref<GameObject>(&s->gameObject()));
        Destroy(&s->gameObject());
    });
}

void STObjectMagicLine::Update(float) {
    if (const Transform* start = m_start.Get())
        transform().SetPosition(start->position());
}

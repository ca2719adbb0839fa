/*
 * Keeps one endless spin tween on its own transform, from Start until OnDestroy kills it. Damage
 * comes in through OnStickTrigger, registered by name in Reflect so that a relayed message can
 * reach it.
 */
#include "level_objects/ObjectFireStick.h"

#include "level_objects/HazardDamage.h"
#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectMotion.h"
#include "platform/physics/Collider2D.h"

using namespace platform;

void ObjectFireStick::VisitFields(FieldVisitor& v) {
    v.Field("m_clockwise", m_clockwise);
    v.Field("m_duration", m_duration);
    v.Field("m_stick", m_stick);
    v.Field("m_collider", m_collider);
}

void ObjectFireStick::Reflect(TypeBuilder<ObjectFireStick>& b) {
    b.Method("OnStickTrigger", &ObjectFireStick::OnStickTrigger);
}

void ObjectFireStick::Start() {
    m_tweener = ObjectMotion::SpinForever(transform(), m_duration, m_clockwise, LoopType::Restart);
}

void ObjectFireStick::OnDestroy(DestroyReason) {
    m_tweener.Kill();
}

void ObjectFireStick::OnStickTrigger(Ref<Collider2D> other) {
    // The collider comes as a Ref and may be empty when read, so it is tested before use.
    if (const Collider2D* c = other.Get(); c && LevelObjects::IsPlayer(*c))
        Hazards::TakeHearts(1, &transform());
}

void ObjectFireStick::UpdateSize(float lenght) {
    SpriteRenderer* stick = m_stick.Get();
    if (!stick)
        return;
    stick->size.x = lenght;
    if (BoxCollider2D* box = m_collider.Get()) {
        box->SetSize(stick->size);
        // The offset of half the length puts one end of the box on the pivot: length 4 gives a
        // centre at 2 and a span from 0 to 4.
        box->SetOffset({stick->size.x / 2, 0});
    }
}

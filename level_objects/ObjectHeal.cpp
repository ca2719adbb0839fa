#include "level_objects/ObjectHeal.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void ObjectHeal::VisitFields(FieldVisitor& v) {
    v.Field("m_healValue", m_healValue);
}

void ObjectHeal::Init(int value, Vec3, Transform* target) {
    m_healValue = value;
    if (Collider2D* c = GetComponent<Collider2D>())
        c->SetEnabled(false);
    Ref<ObjectHeal> self = this;
    Ref<GameObject> targetObj = target ? &target->gameObject() : nullptr;
    TransformTweens::MoveY(transform(), transform().position().y + RISE, RISE_SECONDS)
        .OnComplete([self, targetObj] {
            if (!self)
                return;
            if (Collider2D* c = self->GetComponent<Collider2D>())
                c->SetEnabled(true);
            self->m_target = targetObj;
        });
}

void ObjectHeal::Update(float) {
    GameObject* target = m_target.Get();
    if (!target)
        return;
    LevelObjects::MoveToward(gameObject(), target->transform().position(), HOMING_FRACTION);
}

void ObjectHeal::OnTriggerEnter2D(Collider2D& other) {
    TryHeal(other);
}
void ObjectHeal::OnTriggerStay2D(Collider2D& other) {
    TryHeal(other);
}

// The run's hearts ignore a heal while the hero is down or just changed hearts; the orb then stays and
// tries again on the next contact instead of vanishing with its heal lost.
void ObjectHeal::TryHeal(const Collider2D& other) {
    if (m_taken || !LevelObjects::IsPlayer(other))
        return;
    const auto& info = MainModel::gameInfo;
    if (!info || info->health < 1 || info->immortal())
        return;
    m_taken = true;
    GameController::UpdateHealth(m_healValue);
    Destroy(&gameObject());
}

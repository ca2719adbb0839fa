/*
 * Shoots arrows with an aim assist. StartHit sets canHit and runs ActiveSkill, which vibrates and
 * calls Shot; Shot asks Aim for a direction, spawns the arrow and arms it. The arrow keeps a
 * reference to the bow and calls HitMonster when it strikes a monster, which starts the chain
 * lightning there.
 */
#include "hero/Bow.h"

#include "core/SoundManager.h"
#include "enemies/STObjectInteractive.h"
#include "hero/Arrow.h"
#include "level/GameController.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void Bow::VisitFields(FieldVisitor& v) {
    Weapon::VisitFields(v);
    v.Field("m_shotPoint", m_shotPoint);
    v.Field("m_arrow", m_arrow);
    v.Field("m_arrowSpeed", m_arrowSpeed);
    v.Field("m_audioShot", m_audioShot);
    v.Field("m_aimingAngle", m_aimingAngle);
    v.Field("m_monsterLayer", m_monsterLayer);
}

void Bow::StartHit() {
    canHit = true;
    ActiveSkill();
}

void Bow::ActiveSkill() {
    GameController::VibrateCustom(Vec3(0.1f, 0, 0), 0.1f);
    Shot();
}

Vec2 Bow::Aim() const {
    Vec2 aim(float(HeroDirection()), 0);
    const Vec3 bow = transform().position();
    // The query box is not mirrored: facing left it still starts half a unit to the right of the bow.
    const RaycastHit2D hit =
        Physics2D::BoxCast(Vec2(bow.x, bow.y) + DETECT_MONSTER_OFFSET, DETECT_MONSTER_SIZE, 0, aim,
                           DETECT_DISTANCE, m_monsterLayer.value);
    const Collider2D* target = hit ? hit.collider.Get() : nullptr;
    const STObjectInteractive* hittable = target ? target->GetComponent<STObjectInteractive>() : nullptr;
    // Only the one collider the cast returned is considered: if it is dead or not hittable, the
    // shot goes straight and no further target is sought.
    if (!hittable || hittable->currentHP() <= 0)
        return aim;
    const Vec3 at = target->transform().position();
    // Measured from the bow to the target's position. At the default 30 degrees, a target 4 ahead
    // and 2 up (about 27 degrees) is aimed at, while 4 ahead and 3 up (about 37) is not.
    if (std::abs(Math::SignedAngle(aim, Vec2(at.x - bow.x, at.y - bow.y))) > m_aimingAngle)
        return aim;
    const Transform* shot = m_shotPoint.Get();
    const Vec3 from = shot ? shot->position() : bow;
    // Normalized, so the distance to the target does not change the impulse.
    return (hit.point - Vec2(from.x, from.y)).Normalized();
}

void Bow::Shot() {
    const Vec2 aim = Aim();
    const Transform* shot = m_shotPoint.Get();
    GameObject* arrow = SpawnAt(m_arrow, HeroParent(), shot ? shot->position() : transform().position());
    if (!arrow)
        return;
    if (Arrow* a = arrow->GetComponent<Arrow>())
        a->Init(attackData()->damage, aim, m_arrowSpeed, this);
    if (!m_audioShot.empty())
        SoundManager::PlaySound(m_audioShot, false, false);
}

void Bow::HitMonster(Collider2D& monster) {
    ChainLightning(monster.transform());
}

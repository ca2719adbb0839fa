/*
 * Adds the level-wide effects of a hit and a death to the hittable base. OnHit and Dead call the
 * base step first and then act on its result: the damage number and kill shake follow the loss of
 * hit points, and the monster-dead event and the drops follow the base death. Attack and
 * AttackComplete switch bodyState, which the base OnHit reads to hold back the hit reaction.
 */
#include "enemies/STObjectMonster.h"

#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "level/LevelManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/Runner.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

using namespace platform;

void STObjectMonster::VisitFields(FieldVisitor& v) {
    STObjectInteractive::VisitFields(v);
    v.Field("startBehaviour", startBehaviour);
    v.Field("deadDropItems", deadDropItems);
}

void STObjectMonster::Reflect(TypeBuilder<STObjectMonster>& t) {
    t.Method("PlayerInRange", &STObjectMonster::PlayerInRange)
        .Method("PlayerOutRange", &STObjectMonster::PlayerOutRange)
        .Method("StartBehaviour", &STObjectMonster::StartBehaviour)
        .Method("PauseBehaviour", &STObjectMonster::PauseBehaviour);
}

namespace {
// The live monsters for scripted runs: name, position and hit points; null while there are none.
nlohmann::json LiveMonsters() {
    nlohmann::json list = nlohmann::json::array();
    for (const STObjectMonster* m : Scene::Get().FindObjectsOfType<STObjectMonster>()) {
        if (m->isDead())
            continue;
        const Vec3 p = m->transform().position();
        list.push_back({{"name", m->gameObject().name()}, {"x", p.x}, {"y", p.y}, {"hp", m->currentHP()}});
    }
    return list.empty() ? nlohmann::json() : list;
}
} // namespace

void STObjectMonster::Awake() {
    STObjectInteractive::Awake();
    // Each monster sets the same two fields to the same function; it searches the scene when
    // called and holds no monster, so it does not depend on the one that set it.
    Runner::SetStateField("monsters", LiveMonsters);
    Runner::SetTraceField("monsters", LiveMonsters);
}

STPlayerStats* STObjectMonster::Player() {
    // The Ref is also empty once the hero it pointed to is destroyed, so a replacement hero is
    // found too.
    if (!player)
        player = Scene::Get().FindObjectOfType<STPlayerStats>();
    return player.Get();
}

void STObjectMonster::PlayClip(const AssetRef& clip) {
    if (!clip.empty())
        SoundManager::PlaySound(clip.address, false, false);
}

GameObject* STObjectMonster::LevelRoot() const {
    GameObject* g = &gameObject();
    // Climbs until the parent carries a LevelManager. For a monster in a group in a level under
    // the manager, this returns the level; with no manager above, it returns the topmost ancestor.
    while (GameObject* up = g->parent()) {
        if (up->GetComponent<LevelManager>())
            return g;
        g = up;
    }
    return g;
}

void STObjectMonster::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    STObjectInteractive::OnHit(attackerInfor);
    if (!attackerInfor)
        return;
    // Every hit that reaches the monster shows its number, even on a monster already at 0.
    GameController::ShowDamage(attackerInfor, Ref<GameObject>(&gameObject()));
    // The base stops replacing m_attackerCache once the hit points are 0, so this judges the
    // killer, not a later attacker.
    if (m_currentHP <= 0 && m_attackerCache) {
        const Transform* attacker = m_attackerCache->attacker.Get();
        if (attacker && attacker->gameObject().CompareTag("Player"))
            GameController::ShakeCamera();
    }
}

void STObjectMonster::Dead() {
    STObjectInteractive::Dead();
    GameController::MonsterDead(Ref<GameObject>(&gameObject()));
    DropItem();
}

void STObjectMonster::Attack() {
    // Until AttackComplete runs, hits can still cost hit points and push the body but do not play
    // the hit reaction.
    bodyState = State::Attacking;
}

void STObjectMonster::AttackComplete() {
    bodyState = State::Normal;
}

void STObjectMonster::PlayerInRange(const Ref<Collider2D>&) {}
void STObjectMonster::PlayerOutRange(const Ref<Collider2D>&) {}

void STObjectMonster::StartBehaviour() {
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetSimulated(true);
    startBehaviour = true;
}

void STObjectMonster::PauseBehaviour() {
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetSimulated(false);
    startBehaviour = false;
    if (SkeletonAnimation* anim = skeleton.Get())
        anim->SetAnimation(0, "idle", true);
}

void STObjectMonster::DropItem() {
    for (const AssetRef& item : deadDropItems) {
        GameObject* drop = EnemySpawn::At(item, LevelRoot(), transform().position(), Quat());
        if (!drop)
            continue;
        if (Rigidbody2D* body = drop->GetComponent<Rigidbody2D>()) {
            // The range ends before 8, so x is -8 to 7, while the upward part is the same for each
            // drop. An item without a body gets no push.
            const int x = Random::RangeInt(DROP_IMPULSE_X_MIN, DROP_IMPULSE_X_END);
            body->AddForce(Vec2(float(x), DROP_IMPULSE_Y), ForceMode2D::Impulse);
        }
    }
}

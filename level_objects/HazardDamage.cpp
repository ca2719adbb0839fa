/*
 * Carries out both damage paths and the contact tests they share. On the heart path HeartContact
 * leads to TakeHearts, which passes to DefeatHero once the counter is empty; DefeatHero crosses
 * over to the hit points. On the other path a hazard calls Build first, and Contact then picks
 * HitHero or HitMonster, each sending a fresh copy of the record.
 */
#include "level_objects/HazardDamage.h"

#include <any>

#include "core/MainModel.h"
#include "enemies/STObjectMonster.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace Hazards {

// The delta is negative for a loss: -1 takes one heart. Zero or more takes none, yet contact with
// the hero still returns true.
bool HeartContact(Collider2D& other, int heroDelta, Transform* attacker) {
    if (LevelObjects::IsPlayer(other)) {
        TakeHearts(-heroDelta, attacker);
        return true;
    }
    return HitWeakPoint(other);
}

void TakeHearts(int hearts, Transform* attacker) {
    if (hearts <= 0 || !MainModel::gameInfo || MainModel::gameInfo->health <= 0)
        return;
    GameController::UpdateHealth(-hearts);
    // Read again after the update, so the defeat depends on the hearts really left and not on the
    // amount asked for.
    if (MainModel::gameInfo->health <= 0)
        DefeatHero(attacker);
}

bool HitWeakPoint(Collider2D& other) {
    GameObject& g = other.gameObject();
    if (g.IsPendingDestroy())
        return false;
    for (auto& c : g.components()) {
        // The weak point is found by its registered type name, so no class header is needed here.
        // The first one with an "OnHit" ends the search, and its answer is the result.
        const ComponentType* type = ComponentRegistry::Of(*c);
        if (!type || !type->IsA("MonsterWeakPoint"))
            continue;
        if (const MethodInfo* m = type->FindMethod("OnHit"))
            return m->invoke(*c, std::any{});
    }
    return false;
}

STObjectMonster* MonsterOn(const Collider2D& other) {
    const GameObject& g = other.gameObject();
    return g.IsPendingDestroy() ? nullptr : g.GetComponent<STObjectMonster>();
}

bool IsFloor(const GameObject& g) {
    if (g.CompareTag("ground") || g.CompareTag("one-way") || g.CompareTag("elevator"))
        return true;
    const uint32_t floors = Layers::MaskOf({"ground", "wall", "one-way"});
    // The sign test comes first because shifting by a negative count is undefined. On layer 3, bit
    // 3 of the mask decides.
    return g.layer() >= 0 && (floors >> g.layer()) & 1u;
}

void TakeAllHearts() {
    if (MainModel::gameInfo)
        GameController::UpdateHealth(-MainModel::gameInfo->health);
}

void DefeatHero(Transform* attacker) {
    if (STGameModel::m_hp <= 0)
        return;
    // Must come before the hit, which the hub would drop while the hero is immune.
    STGameController::UpdatePlayerImmunity(false, false);
    auto hit = std::make_shared<DamageDealerInfo>();
    hit->damage = STGameModel::m_hp;
    hit->attacker = attacker;
    STGameController::HitPlayer(hit);
}

GameObject* SpawnEffect(const AssetRef& effect, Transform* parent, Vec3 at) {
    if (effect.empty())
        return nullptr;
    const GameObject* source = Templates::Get(effect.address);
    if (!source)
        return nullptr;
    InstantiateOptions options;
    options.parent = parent ? &parent->gameObject() : nullptr;
    options.worldPosition = at;
    return Instantiate(*source, options);
}

void DamageRecord::Build(int damage, Transform* attacker) {
    m_info = DamageDealerInfo{};
    m_info.damage = damage;
    m_info.attacker = attacker;
    m_built = true;
}

// The new amount stays in the kept record: Build with 10, then a hit of 5, leaves info().damage at
// 5.
std::shared_ptr<DamageDealerInfo> DamageRecord::Copy(int damage) {
    m_info.damage = damage;
    return std::make_shared<DamageDealerInfo>(m_info);
}

void DamageRecord::HitHero(int damage) {
    if (m_built)
        STGameController::HitPlayer(Copy(damage));
}

void DamageRecord::HitMonster(STObjectMonster& monster, int damage) {
    // The payload is a shared_ptr to DamageDealerInfo inside the any, so a receiver has to cast to
    // exactly that type.
    if (m_built)
        SendMessage(monster.gameObject(), "OnHit", std::any(Copy(damage)));
}

// The hero test goes first, so a collider that passes both tests is hit as the hero only.
bool DamageRecord::Contact(Collider2D& other, int heroDamage, int monsterDamage) {
    if (!m_built)
        return false;
    if (LevelObjects::IsPlayer(other)) {
        HitHero(heroDamage);
        return true;
    }
    if (STObjectMonster* monster = MonsterOn(other)) {
        HitMonster(*monster, monsterDamage);
        return true;
    }
    return false;
}

} // namespace Hazards

/*
 * Picks the swing animation and damage from the current combo step or charge level, and runs the
 * routines for charging, air holds, hit scans, critical hit-stop and chain lightning. A scan lives
 * only while canHit is true, so StartHit has to open the swing before StartHitScan's routine tests
 * it. All targets of one swing receive the same damage record. Swings and charges share
 * canFreezeFight as a single token: whichever takes it may hold the hero in the air, and
 * cancelling a charge gives it back. Init must set the player first, because facing, body, ground
 * state and effect parent are all read through it.
 */
#include "hero/Weapon.h"

#include <algorithm>
#include <any>

#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "enemies/ObjectBase.h"
#include "enemies/STObjectInteractive.h"
#include "enemies/STObjectMonster.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
// A contact filter as designer data: which layers, whether triggers count.
void VisitFilter(FieldVisitor& v, std::string_view name, ContactFilter2D& filter) {
    if (!v.BeginRecord(name))
        return;
    LayerMask mask{filter.layerMask};
    v.Field("useLayerMask", filter.useLayerMask);
    v.Field("layerMask", mask);
    filter.layerMask = mask.value;
    // The optional has three states, so it travels as two booleans. Without setTriggers the other
    // value is dropped: triggers true with setTriggers false still ends as "not set".
    bool triggers = filter.useTriggers.value_or(false);
    bool setTriggers = filter.useTriggers.has_value();
    v.Field("useTriggers", triggers);
    v.Field("setTriggers", setTriggers);
    filter.useTriggers = setTriggers ? std::optional<bool>(triggers) : std::nullopt;
    v.EndRecord();
}

// Where a monster is struck and measured from: its "center" child, or the monster itself without one.
Vec3 CenterOf(const GameObject& monster) {
    const GameObject* centre = monster.FindChild("center");
    return centre ? centre->transform().position() : monster.transform().position();
}
} // namespace

// The damage is taken as given, with no critical roll, extra damage or run multiplier. Chain
// lightning uses this for its jumps.
std::shared_ptr<DamageDealerInfo> PlainRecord(int damage, Transform* attacker) {
    auto record = std::make_shared<DamageDealerInfo>();
    record->damage = damage;
    record->critical = false;
    record->attacker = attacker;
    return record;
}

// Returns null when the template is not found or cannot be copied, so callers must check. A null
// parent puts the copy at the scene root. Placement comes before activation, so a copy of an
// inactive template is already in position when it turns on.
GameObject* SpawnAt(const AssetRef& address, Transform* parent, Vec3 position) {
    const GameObject* source = Templates::Get(address.address);
    if (!source)
        return nullptr;
    InstantiateOptions options;
    options.parent = parent ? &parent->gameObject() : nullptr;
    options.sceneRoot = parent == nullptr;
    GameObject* copy = Instantiate(*source, options);
    if (!copy)
        return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(Quat());
    copy->SetActive(true);
    return copy;
}

void WeaponSkill::VisitFields(FieldVisitor& v) {
    v.Field("animtaionFightGround", animtaionFightGround);
    v.Field("animtaionFightAir", animtaionFightAir);
    v.Field("strainTime", strainTime);
    v.Field("damage", damage);
}

void WeaponCombo::VisitFields(FieldVisitor& v) {
    v.Field("animtaionFightGround", animtaionFightGround);
    v.Field("animtaionFightAir", animtaionFightAir);
    v.Field("damage", damage);
    v.Field("attackArea", attackArea);
}

void Weapon::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("skin", skin);
    v.Field("animationFightGroundDefault", animationFightGroundDefault);
    v.Field("animationFightAirDefault", animationFightAirDefault);
    v.Field("baseDamage", baseDamage);
    v.Field("criticalTimeFreeze", criticalTimeFreeze);
    v.Field("lightningPrefab", lightningPrefab);
    v.Field("lightningWeaponPrefab", lightningWeaponPrefab);
    v.Field("freezeTime", freezeTime);
    // A negative duration becomes 0, which m_needFreeze treats as no air hold.
    freezeTime = std::max(freezeTime, 0.f);
    v.Field("m_clipFight", m_clipFight);
    v.Field("enemyAttackArea", enemyAttackArea);
    v.Field("wallAttackArea", wallAttackArea);
    VisitFilter(v, "enemyContactFilter", enemyContactFilter);
    VisitFilter(v, "wallContactFilter", wallContactFilter);
    v.Field("weaponSkills", weaponSkills);
    v.Field("weaponCombos", weaponCombos);
    v.Field("hasStrain", hasStrain);
    v.Field("strainFreezeTime", strainFreezeTime);
    strainFreezeTime = std::max(strainFreezeTime, 0.f);
    v.Field("strainAnimation", strainAnimation);
    v.Field("strainFullAnimation", strainFullAnimation);
    v.Field("m_strainClip", m_strainClip);
}

void Weapon::OnDisable() {
    // The weapon's routines end with it: a charge cut short must not leave the hero unable to move, nor a
    // hit-stop the game frozen.
    m_straining = false;
    m_timerStrain = RoutineHandle();
    // Lowers the flag that keeps the scan loop going.
    canHit = false;
    ReleaseFreezes();
}

void Weapon::OnDestroy(DestroyReason) {
    ReleaseFreezes();
}

// m_freezes counts the scans that currently hold time at 0. With none, the effect layer is left
// alone, so slow motion set by other code survives. Resetting the count also makes the second
// call, from OnDestroy after OnDisable, harmless.
void Weapon::ReleaseFreezes() {
    if (m_freezes > 0)
        TimeScale::SetEffect(1);
    m_freezes = 0;
}

// ---- Derived values

bool Weapon::m_needFreeze() const {
    return canFreezeFight && !Math::Approximately(freezeTime, 0);
}

// A valid charge level wins, then a valid combo step, then baseDamage. Combos count only from two
// entries up, and comboIndex is -1 after Init, so a combo weapon deals baseDamage until its first
// ComboUpdate.
int Weapon::m_damage() const {
    if (hasStrain && strainIndex >= 0 && strainIndex < int(weaponSkills.size()))
        return weaponSkills[size_t(strainIndex)].damage;
    if (weaponCombos.size() >= 2 && comboIndex >= 0 && comboIndex < int(weaponCombos.size()))
        return weaponCombos[size_t(comboIndex)].damage;
    return baseDamage;
}

// Chooses in the same order as m_damage, but an index out of range gives an empty name instead of
// the default animation. A missing player counts as standing on the ground.
std::string Weapon::fightAnimation() const {
    const STPlayerStats* stats = player.Get();
    const bool ground = !stats || stats->isGround();
    if (hasStrain) {
        if (strainIndex < 0 || strainIndex >= int(weaponSkills.size()))
            return {};
        const WeaponSkill& s = weaponSkills[size_t(strainIndex)];
        return ground ? s.animtaionFightGround : s.animtaionFightAir;
    }
    if (weaponCombos.size() > 1) {
        if (comboIndex < 0 || comboIndex >= int(weaponCombos.size()))
            return {};
        const WeaponCombo& c = weaponCombos[size_t(comboIndex)];
        return ground ? c.animtaionFightGround : c.animtaionFightAir;
    }
    return ground ? animationFightGroundDefault : animationFightAirDefault;
}

// Uses the weapon's own roll source when one is set. The roll is passed on as an argument, so
// AttackDataForRoll itself contains no randomness.
std::shared_ptr<DamageDealerInfo> Weapon::attackData() {
    return AttackDataForRoll(rolls ? rolls->RangeInt(0, 100) : Random::RangeInt(0, 100));
}

// With baseDamage 10, extraDamage 2, a combo step of 15 and a damageRatio of 2, a normal hit deals
// (15 + 2) * 2 = 34. A critical deals (10 + 2) * CRITICAL_MULTIPLIER * 2 and ignores the 15.
std::shared_ptr<DamageDealerInfo> Weapon::AttackDataForRoll(int roll) const {
    auto record = std::make_shared<DamageDealerInfo>();
    // A critical always starts from the base damage, whatever the step or the charge level.
    if (roll < CRITICAL_CHANCE) {
        record->critical = true;
        record->damage = (baseDamage + MainModel::extraDamage) * CRITICAL_MULTIPLIER;
    } else {
        record->damage = m_damage() + MainModel::extraDamage;
    }
    // A damage boost taken in this run multiplies every hit.
    if (const GameInfo* run = MainModel::gameInfo.get(); run && run->damageRatio > 1)
        record->damage *= run->damageRatio;
    if (const GameObject* hero = Hero())
        record->attacker = &hero->transform();
    return record;
}

GameObject* Weapon::Hero() const {
    const STPlayerStats* stats = player.Get();
    return stats ? &stats->gameObject() : nullptr;
}

Transform* Weapon::HeroParent() const {
    const GameObject* hero = Hero();
    return hero ? hero->transform().parent() : nullptr;
}

// Facing is the sign of the hero's horizontal scale. A scale of 0 or a missing hero counts as 1,
// so the result is never 0.
int Weapon::HeroDirection() const {
    const GameObject* hero = Hero();
    return !hero || hero->transform().localScale().x >= 0 ? 1 : -1;
}

Rigidbody2D* Weapon::HeroBody() const {
    const GameObject* hero = Hero();
    return hero ? hero->GetComponent<Rigidbody2D>() : nullptr;
}

// ---- Operations

void Weapon::Init(GameObject& playerObj) {
    player = playerObj.GetComponent<STPlayerStats>();
    strainIndex = 0;
    // One before the first step, because ComboUpdate advances before it swings.
    comboIndex = -1;
}

void Weapon::StartHit() {
    canHit = true;
    PlayFightClip();
}

// A negative index picks a random clip. An index past the end, or an empty clip name, plays
// nothing.
void Weapon::PlayFightClip(int index) const {
    if (m_clipFight.empty())
        return;
    if (index < 0)
        index = Random::RangeInt(0, int(m_clipFight.size()));
    if (index >= int(m_clipFight.size()) || m_clipFight[size_t(index)].empty())
        return;
    SoundManager::PlaySound(m_clipFight[size_t(index)], false, false);
}

// Advances first and swings second, so Fight's listeners see the new step. With three combos the
// index runs -1, 0, 1, 2, 0; with none it stays at 0 and the swing still happens.
void Weapon::ComboUpdate() {
    comboIndex += 1;
    if (comboIndex >= int(weaponCombos.size()))
        comboIndex = 0;
    Fight();
}

// IStrain stops calling this once the charge is full, so one charge raises the full event and
// plays the clip once at most. A charge that starts out full does neither.
void Weapon::StrainUpdate() {
    strainIndex += 1;
    if (m_isStrainFull()) {
        strainFullEvent.Raise();
        if (!m_strainClip.empty())
            SoundManager::PlaySound(m_strainClip, false, false);
    }
}

// The earlier charge is stopped first, or two routines would both advance strainIndex. The level
// is not reset here, so charging continues from the current one.
void Weapon::Strain() {
    strainEvent.Raise();
    m_timerStrain.Stop();
    m_timerStrain = StartCoroutine(IStrain());
}

// The air hold is decided before the charge is cancelled. A charge past its start delay has
// already taken the token, so the swing that releases it normally gets no hold, and the token
// returned by the cancel serves the next swing. Swapping the two steps would give the hold to this
// swing.
void Weapon::Fight() {
    fightEvent.Raise();
    if (m_needFreeze())
        Freeze();
    CancelStrainIfNeeded();
}

void Weapon::CancelStrainIfNeeded() {
    // Clearing m_straining alone is not enough: a routine still waiting out its start delay would
    // wake, take the token and possibly stop the hero before noticing the flag.
    if (m_timerStrain.running())
        m_timerStrain.Stop();
    m_timerStrain = RoutineHandle();
    if (m_straining)
        canFreezeFight = true;
    m_straining = false;
}

// Spends the token, so later swings get no hold until it is given back. The routine's handle is
// not kept, so cancelling a charge does not end this hold.
void Weapon::Freeze() {
    canFreezeFight = false;
    StartCoroutine(IIgnoreFall(freezeTime));
}

// ---- Charge and air holds

Routine Weapon::IStrain() {
    m_straining = true;
    co_await Seconds(STRAIN_START_DELAY);
    // The first charge after an equip has no token, so it does not hold the hero.
    bool hold = false;
    if (canFreezeFight) {
        canFreezeFight = false;
        hold = !Math::Approximately(strainFreezeTime, 0);
    }
    Rigidbody2D* body = HeroBody();
    if (hold && body)
        body->SetVelocity(Vec2());
    const float height = body ? body->position().y : 0;
    // Two clocks start here, after the start delay: chargeStart limits the air hold over the whole
    // charge, while levelStart restarts at each level.
    const double chargeStart = Time::time();
    double levelStart = chargeStart;
    while (m_straining) {
        co_await AfterPhysicsStep();
        const double now = Time::time();
        // The body is looked up again after each wait because the hero may have gone meanwhile.
        // Working after the physics step undoes the drop that step caused. Vertical speed is
        // zeroed in both directions, so this hold also stops a rise.
        if (Rigidbody2D* b = HeroBody(); b && hold && now - chargeStart < strainFreezeTime) {
            b->SetVelocityY(0);
            if (b->position().y < height)
                b->SetPosition(Vec2(b->position().x, height));
        }
        // Skips only the level timing. The loop has to go on at full charge so that the air hold
        // lasts its full time.
        if (m_isStrainFull() || strainIndex < 0 || strainIndex >= int(weaponSkills.size()))
            continue;
        // With strainTime 0.5 on level 0 and 0.8 on level 1, and the charge not yet full, the
        // levels change about 0.5 s and 1.3 s after the start delay, rounded up to a physics step.
        if (now - levelStart >= weaponSkills[size_t(strainIndex)].strainTime) {
            levelStart = now;
            StrainUpdate();
        }
    }
}

// Keeps the hero from sinking below the starting height for `time` seconds of game time. Upward
// speed is cancelled only once, at the start; after that only falling is stopped, so a new upward
// push still works.
Routine Weapon::IIgnoreFall(float time) {
    Rigidbody2D* body = HeroBody();
    if (!body)
        co_return;
    body->SetVelocityY(0);
    const float height = body->position().y;
    const double start = Time::time();
    while (Time::time() - start < time) {
        co_await AfterPhysicsStep();
        Rigidbody2D* b = HeroBody();
        if (!b)
            co_return;
        if (b->velocity().y < 0)
            b->SetVelocityY(0);
        if (b->position().y < height)
            b->SetPosition(Vec2(b->position().x, height));
    }
}

// ---- The swing hit scan

void Weapon::StartHitScan(Collider2D* area, std::shared_ptr<DamageDealerInfo> record, GameObject* messages) {
    StartCoroutine(IHitScan(area, std::move(record), messages));
}

Routine Weapon::IHitScan(Ref<Collider2D> area, std::shared_ptr<DamageDealerInfo> record,
                         Ref<GameObject> messages) {
    std::vector<Collider2D*> found;
    std::vector<Ref<Collider2D>> hit;
    // Real time, because the hit-stop sets game time to 0: measured in game time, the freeze would
    // never run out.
    const double swingStart = Time::unscaledTime();
    bool sent = false, wallSent = false, monsterHit = false, frozen = false;
    // Hits are remembered by collider, so a collider that overlaps for many frames is struck once
    // per swing.
    auto alreadyHit = [&hit](const Collider2D* c) {
        return std::any_of(hit.begin(), hit.end(), [c](const Ref<Collider2D>& h) { return h.Get() == c; });
    };
    while (canHit) {
        if (Collider2D* a = area.Get()) {
            found.clear();
            a->OverlapCollider(enemyContactFilter, found);
            // Handling one hit can destroy colliders found later in the same list. The references
            // then read as null and are skipped, where raw pointers would dangle.
            std::vector<Ref<Collider2D>> targets(found.begin(), found.end());
            for (const Ref<Collider2D>& ref : targets) {
                Collider2D* c = ref.Get();
                if (!c || alreadyHit(c))
                    continue;
                // The older hit-point objects (the shell beetle) answer the same hit message on their body.
                const bool older = c->gameObject().GetComponent<ObjectBase>() != nullptr;
                if (!older && !c->gameObject().GetComponent<STObjectInteractive>())
                    continue;
                hit.emplace_back(c);
                if (older || c->gameObject().GetComponent<STObjectMonster>()) {
                    monsterHit = true;
                    // Runs before the hit message, while the struck monster is still there to
                    // measure distances from.
                    ChainLightning(c->transform());
                }
                if (Collider2D* live = ref.Get())
                    SendMessage(live->gameObject(), EVENT_HIT, std::any(record));
            }
        }
        // A swing reports a wall once, at the first collider tagged ground or wall, however many
        // it touches or frames it lasts.
        if (Collider2D* wall = wallAttackArea.Get(); !wallSent && wall) {
            found.clear();
            wall->OverlapCollider(wallContactFilter, found);
            for (Collider2D* c : found) {
                if (!c->gameObject().CompareTag("ground") && !c->gameObject().CompareTag("wall"))
                    continue;
                if (GameObject* target = messages.Get()) {
                    SendMessage(*target, EVENT_BEAT_WALL);
                    SendMessage(*target, EVENT_WALL_KNOCKBACK);
                }
                wallSent = true;
                break;
            }
        }
        co_await EndOfFrame();
        // Feedback goes out once per swing, not once per target. It follows the end-of-frame wait
        // without testing canHit again, so a contact in the swing's last frame still gets its
        // message and shake. Any recorded target counts here, while the hit-stop below needs a
        // monster.
        if (!sent && !hit.empty()) {
            sent = true;
            GameObject* target = messages.Get();
            if (record->critical) {
                if (target)
                    SendMessage(*target, EVENT_BEAT_CRITICAL);
                GameController::ShakeCamera();
            } else {
                if (target)
                    SendMessage(*target, EVENT_BEAT_NORMAL);
                GameController::ShakeCameraWeak();
            }
        }
        // The critical hit-stop: game time stands still until criticalTimeFreeze of real time after the
        // swing began. It goes through the effect layer, so a pause opened meanwhile keeps the game paused.
        if (record->critical && !hit.empty() && monsterHit) {
            // The window is counted from the swing, not the contact. With criticalTimeFreeze 0.2,
            // a hit at 0.05 s freezes for about 0.15 s, and a first hit at 0.25 s does not freeze
            // at all.
            const bool freeze = Time::unscaledTime() - swingStart < criticalTimeFreeze;
            // `frozen` and m_freezes must change together: the first lets this scan undo its own
            // freeze, the second lets ReleaseFreezes undo it if the routine is cut off.
            if (freeze && !frozen) {
                frozen = true;
                ++m_freezes;
                TimeScale::SetEffect(0);
            } else if (!freeze && frozen) {
                frozen = false;
                --m_freezes;
                TimeScale::SetEffect(1);
            }
        }
    }
    // Only a hit-stop of this swing is given back; slow motion or a hurt freeze of the view keeps its own.
    if (frozen) {
        --m_freezes;
        TimeScale::SetEffect(1);
    }
}

// ---- Chain lightning

void Weapon::ChainLightning(Transform& firstMonster) {
    if (!MainModel::lightningInfo)
        return;
    const LightningInfo& info = *MainModel::lightningInfo;
    GameObject& first = firstMonster.gameObject();
    const Vec3 p = firstMonster.position();
    const std::vector<Collider2D*> near =
        Physics2D::OverlapCircleAll(Vec2(p.x, p.y), info.lightningRadius, Layers::MaskOf({"monster"}));
    // One entry per monster, however many colliders it has in range: a chain never strikes one twice.
    std::vector<GameObject*> monsters;
    for (Collider2D* c : near) {
        STObjectMonster* m = c->GetComponent<STObjectMonster>();
        if (!m)
            m = c->GetComponentInParent<STObjectMonster>();
        GameObject* owner = m ? &m->gameObject() : nullptr;
        if (owner && std::find(monsters.begin(), monsters.end(), owner) == monsters.end())
            monsters.push_back(owner);
    }
    // The struck monster is normally in the list itself, so fewer than two entries means there is
    // nobody to jump to.
    if (monsters.size() < 2)
        return;
    const Vec3 origin = CenterOf(first);
    auto distance = [origin](const GameObject* g) { return (CenterOf(*g) - origin).Magnitude(); };
    // Sorted by distance from the struck monster, which puts that monster first as the chain's
    // source. The order is fixed here: monsters 2 and 5 units away are struck in that order, even
    // if they move during the chain.
    std::stable_sort(monsters.begin(), monsters.end(),
                     [&](const GameObject* a, const GameObject* b) { return distance(a) < distance(b); });
    std::vector<Ref<GameObject>> list(monsters.begin(), monsters.end());
    StartCoroutine(ILightningJump(std::move(list)));
}

Routine Weapon::ILightningJump(std::vector<Ref<GameObject>> monsters) {
    // A copy, so changes to the shared settings do not affect a chain already under way.
    const LightningInfo info = MainModel::lightningInfo.value_or(LightningInfo{});
    GameObject* hero = Hero();
    const std::shared_ptr<DamageDealerInfo> record =
        PlainRecord(info.lightningDamage, hero ? &hero->transform() : nullptr);
    // The last known centre of the source. The clean-up below keeps entry 0 even when it is
    // destroyed, and the next bolt then starts from where that monster stood.
    std::optional<Vec3> previous;
    int steps = 0;
    while (true) {
        // Monsters destroyed since the chain began are passed over.
        if (!monsters.empty())
            monsters.erase(std::remove_if(monsters.begin() + 1, monsters.end(),
                                          [](const Ref<GameObject>& m) { return !m.Get(); }),
                           monsters.end());
        // The list shrinks by one per strike, so either limit can end the chain. Four monsters
        // with a bounceCount of 2 give two strikes; two monsters give one.
        if (monsters.size() < 2 || steps >= info.bounceCount) {
            if (GameObject* fx = lightningWeaponPrefab.Get())
                fx->SetActive(false);
            co_return;
        }
        if (const GameObject* from = monsters[0].Get())
            previous = CenterOf(*from);
        GameObject* to = monsters[1].Get();
        if (to && previous) {
            const Vec3 target = CenterOf(*to);
            if (GameObject* bolt = SpawnAt(lightningPrefab, HeroParent(), Vec3())) {
                if (LineRenderer* line = bolt->GetComponentInChildren<LineRenderer>(true))
                    line->SetPositions({*previous, target});
                Destroy(bolt, BOLT_LIFETIME);
            }
            previous = target;
            STObjectInteractive* hittable = to->GetComponent<STObjectInteractive>();
            // Knockback is switched off just for this message, so lightning damages without
            // pushing. The former value is put back, so a monster that never allowed knockback
            // stays that way.
            const bool knockback = hittable ? hittable->canBeKnockback : false;
            if (hittable)
                hittable->canBeKnockback = false;
            SendMessage(*to, EVENT_HIT, std::any(record));
            if (hittable)
                hittable->canBeKnockback = knockback;
            if (GameObject* fx = lightningWeaponPrefab.Get()) {
                fx->transform().SetPosition(target);
                fx->SetActive(true);
            }
            // Drops the old source, which makes the monster just struck the start of the next
            // bolt.
            monsters.erase(monsters.begin());
        }
        // Counts passes without a strike too, so the loop still ends when the first monster
        // vanished before its position was read.
        ++steps;
        co_await Seconds(info.chainDelay);
    }
}

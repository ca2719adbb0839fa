#pragma once
// The base of every weapon the hero holds: the damage of each swing (with its critical roll), the combo step
// and the charge level, the charge over time with its air hold, the swing hit scan most kinds run, and the
// chain lightning of the lightning skill. A weapon is a child of the hero, created from its template when it
// is equipped; its attack areas are children of it, so they turn with the hero.
//
// The rhythm comes from outside: the controller calls ComboUpdate, Strain or Fight; the view plays the
// swing the weapon names; the skeleton's "attack" key calls StartHit and its "repeat" key closes canHit.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/DamageDealerInfo.h"
#include "platform/event/Event.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/random/Random.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Collider2D;
class Rigidbody2D;
} // namespace platform
class STPlayerStats;

// A record that is never critical, dealt by `attacker` (a blade, an arrow, a trail box, the hero's bolt).
std::shared_ptr<DamageDealerInfo> PlainRecord(int damage, platform::Transform* attacker);
// A copy of the template at `address` placed at `position`, unrotated, under `parent` (the scene root without
// one), and active; null when the template is missing.
platform::GameObject* SpawnAt(const platform::AssetRef& address, platform::Transform* parent,
                              platform::Vec3 position);

// One charge level.
struct WeaponSkill {
    std::string animtaionFightGround, animtaionFightAir;
    float strainTime = 0; // seconds of holding to pass on to the next level
    int damage = 0;
    void VisitFields(platform::FieldVisitor& v);
};

// One combo step.
struct WeaponCombo {
    std::string animtaionFightGround, animtaionFightAir;
    int damage = 0;
    platform::Ref<platform::Collider2D> attackArea; // what this step hits with (combo kinds)
    void VisitFields(platform::FieldVisitor& v);
};

class Weapon : public platform::Component {
public:
    static constexpr const char* EVENT_BEAT_CRITICAL = "OnBeatCritical";
    static constexpr const char* EVENT_BEAT_NORMAL = "OnBeatNormal";
    static constexpr const char* EVENT_BEAT_WALL = "OnBeatWall";
    static constexpr const char* EVENT_WALL_KNOCKBACK = "WallKnockback";
    static constexpr const char* EVENT_HIT = "OnHit";
    static constexpr int CRITICAL_CHANCE = 6; // rolls 0..5 of 0..99
    static constexpr int CRITICAL_MULTIPLIER = 4;
    static constexpr float STRAIN_START_DELAY = 0.05f; // seconds of game time
    static constexpr float BOLT_LIFETIME = 0.25f;      // seconds a drawn lightning bolt stays

    std::string skin; // the weapon skin this weapon belongs to ("w1" ...)
    std::string animationFightGroundDefault, animationFightAirDefault;
    int baseDamage = 20;
    float criticalTimeFreeze = 1.f / 3.f;                      // seconds of real time
    platform::AssetRef lightningPrefab;                        // one bolt: a line of two points
    platform::Ref<platform::GameObject> lightningWeaponPrefab; // shown at the last struck monster of a chain
    float freezeTime = 0;                                      // seconds of air hold after a released charge
    std::vector<std::string> m_clipFight;
    platform::Ref<platform::Collider2D> enemyAttackArea, wallAttackArea;
    platform::ContactFilter2D enemyContactFilter, wallContactFilter;
    std::vector<WeaponSkill> weaponSkills; // charge levels, level 0 first
    std::vector<WeaponCombo> weaponCombos;
    bool hasStrain = false;          // hold to charge, release to swing
    float strainFreezeTime = 0;      // seconds of air hold at the start of a charge
    std::string strainAnimation;     // looped while charging
    std::string strainFullAnimation; // played once over it when the charge is full
    std::string m_strainClip;

    // Run time.
    platform::Ref<STPlayerStats> player;
    platform::Event<> strainEvent, strainFullEvent, fightEvent;
    bool canFreezeFight = false; // the air-hold token a cancelled charge leaves
    bool canHit = false;         // the current swing's hit window is open
    int strainIndex = 0;
    int comboIndex = -1;
    // Where the critical rolls come from when set (a replay or a test); the game's stream otherwise.
    std::optional<platform::RandomStream> rolls;

    bool straining() const { return m_straining; }
    bool canMove() const { return !m_straining; }
    bool hasCombo() const { return weaponCombos.size() > 1; }
    int ComboCount() const { return int(weaponCombos.size()); }
    int ComboIndex() const { return comboIndex; }
    bool Straining() const { return m_straining; }
    // The animation of the swing that starts now: by charge level, combo step or the plain swing, on the
    // ground or in the air as the animator's "IsGround" says.
    std::string fightAnimation() const;
    // One roll: a new record per read.
    std::shared_ptr<DamageDealerInfo> attackData();
    // The record a roll of `roll` (0..99) makes.
    std::shared_ptr<DamageDealerInfo> AttackDataForRoll(int roll) const;

    virtual void Init(platform::GameObject& playerObj);
    virtual void StartHit();
    virtual void ComboUpdate();
    virtual void StrainUpdate();
    virtual void ResetDefault() { strainIndex = 0; }
    virtual void ResetCombo() { comboIndex = -1; }
    virtual void Freeze();

    void Strain();
    void Fight();
    void CancelStrainIfNeeded();
    // For animation events only.
    void EndHit() { canHit = false; }
    void UnFreeze() { canFreezeFight = true; }
    void ChainLightning(platform::Transform& firstMonster);

    platform::GameObject* Hero() const;
    platform::Transform* HeroParent() const;
    // +1 facing right, -1 facing left.
    int HeroDirection() const;

    void VisitFields(platform::FieldVisitor& v) override;
    void OnDisable() override;
    void OnDestroy(platform::DestroyReason reason) override;

protected:
    bool m_isStrainFull() const { return strainIndex >= int(weaponSkills.size()) - 1; }
    bool m_needFreeze() const;
    int m_damage() const;
    // Plays one clip of m_clipFight: a random one, or the one at `index` (a short list plays nothing).
    void PlayFightClip(int index = -1) const;
    // Runs the swing hit scan over `area` with `record`; the hero's messages go to `messages`.
    void StartHitScan(platform::Collider2D* area, std::shared_ptr<DamageDealerInfo> record,
                      platform::GameObject* messages);

private:
    platform::Routine IHitScan(platform::Ref<platform::Collider2D> area,
                               std::shared_ptr<DamageDealerInfo> record,
                               platform::Ref<platform::GameObject> messages);
    platform::Routine IStrain();
    platform::Routine IIgnoreFall(float time);
    platform::Routine ILightningJump(std::vector<platform::Ref<platform::GameObject>> monsters);
    platform::Rigidbody2D* HeroBody() const;
    void ReleaseFreezes();

    bool m_straining = false;
    platform::RoutineHandle m_timerStrain;
    // Hit-stops this weapon holds on the time scale; only they are given back.
    int m_freezes = 0;
};

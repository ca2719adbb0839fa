#pragma once
// The base of every monster: the hittable base plus the monster contract (an attack state, the hero coming
// into and leaving its range, starting and pausing its behaviour, the drops at death), a floating damage
// number and the kill shake on each hit, and the level's monster-dead event at death.
#include <vector>

#include "enemies/STObjectInteractive.h"

namespace platform {
class Collider2D;
}

class STObjectMonster : public STObjectInteractive {
public:
    // Vertical impulse of a dropped item; its horizontal impulse is a whole number in [-8, 8).
    static constexpr float DROP_IMPULSE_Y = 13;
    static constexpr int DROP_IMPULSE_X_MIN = -8;
    static constexpr int DROP_IMPULSE_X_END = 8;

    bool startBehaviour = true;                    // the monster acts; every behaviour step tests it
    std::vector<platform::AssetRef> deadDropItems; // thrown out at death, in list order

    void Awake() override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;

    virtual void Attack();
    virtual void AttackComplete();
    virtual void PlayerInRange(const platform::Ref<platform::Collider2D>& other);
    virtual void PlayerOutRange(const platform::Ref<platform::Collider2D>& other);
    virtual void StartBehaviour();
    virtual void PauseBehaviour();
    virtual void DropItem();

    // The object that everything this monster spawns goes under: the level it stands in, so spawned
    // bullets, drops and effects leave with the level.
    platform::GameObject* LevelRoot() const;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STObjectMonster>& t);

protected:
    // The hero's stats, looked up again when the hero came into the scene after this monster.
    STPlayerStats* Player();
    // Plays a one-shot effect clip, flat; an unset clip is skipped.
    static void PlayClip(const platform::AssetRef& clip);
};

#pragma once
// The base of the walking monsters that hide in the ground (the buried slime, the turret worm, the tracking
// mole): out of reach while below (body hidden, no collider for weapons, no damage, no knockback), and the
// area they sense or rise in left standing where the level put it, shown and hidden with the monster.
#include "enemies/STMonsterWalker.h"

class STMonsterBurrower : public STMonsterWalker {
public:
    explicit STMonsterBurrower(WalkForm form) : STMonsterWalker(form) {}

    bool interactable() const { return canBeKilled; }

    void OnEnable() override;
    void OnDisable() override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

protected:
    // The area that stays where the level put it; none without one.
    virtual platform::GameObject* StandingArea() const = 0;
    // The resting step the first enable runs while the body is in the simulation.
    virtual void Idle() = 0;

    // Moves the standing area from under the monster to the monster's own parent, keeping its place.
    void LeaveAreaInPlace();
    void ShowArea(bool on);
    // Above ground (`on`) the body shows, the collider is enabled and hits hurt and push; below, none of
    // that. With `switchBody` the rigid body is dynamic above ground and kinematic below, so a hidden one
    // stays put.
    void SetInteractable(bool on, bool switchBody);

private:
    bool m_enabledOnce = false;
};

#pragma once
// What the hero asks of its equipped weapon. The weapon classes derive from this component and give each
// operation its real behaviour; this base keeps the hero's attack path whole meanwhile: a swing raises
// fightEvent (the hero's view plays fightAnimation, whose end closes the swing) and everything else does
// nothing.
#include <string>

#include "platform/event/Event.h"
#include "platform/scene/Component.h"

class Weapon : public platform::Component {
public:
    // Skeleton animations the hero's view plays for this weapon.
    std::string fightAnimation = "attack-1";
    std::string strainAnimation;
    std::string strainFullAnimation;

    bool hasStrain = false; // the weapon charges while the fight control is held
    bool canHit = false;    // the hit window of the current swing is open

    platform::Event<> strainEvent;     // charging began
    platform::Event<> fightEvent;      // a swing began
    platform::Event<> strainFullEvent; // the charge is full

    virtual int ComboCount() const { return 1; }
    virtual int ComboIndex() const { return 0; }
    virtual bool Straining() const { return false; }

    // Called once by the hero when it equips this weapon.
    virtual void Init(platform::GameObject& hero) {}
    virtual void ResetDefault() {}
    virtual void ComboUpdate() { Fight(); }
    virtual void Strain() {}
    virtual void Fight() { fightEvent.Raise(); }
    virtual void CancelStrainIfNeeded() {}
    virtual void ResetCombo() {}
    virtual void StartHit() { canHit = true; }

    void VisitFields(platform::FieldVisitor& v) override;
};

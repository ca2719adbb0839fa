#pragma once
// Lava: a hero who falls in sinks helplessly, growing heavier, and dies after m_delayKillTime; he is let go
// (mass, gravity and controls back) when his body, revived at the checkpoint, leaves the lava. Crates sink
// heavily. Both kinds end the hero through his hit points (the heart counter alone never ends a life): the
// older one empties the hearts first, the current one also burns his hit points from 0.5 s on and swallows
// monsters, each once, freezing them for 2 s before the killing hit.
#include <string>
#include <vector>

#include "level_objects/HazardDamage.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

// What lava and water share: the hero they hold, and his body's mass and gravity scale from before.
class HeldHero {
public:
    // Records the hero's body; false when one is held already.
    bool Take(platform::Collider2D& body);
    // Puts the recorded mass and gravity scale back and forgets the hero.
    void Restore();
    // The held hero's body, or null.
    platform::Rigidbody2D* body() const { return m_body.Get(); }
    bool holding() const { return m_holding; }
    // The collider is one of the held hero's own body.
    bool Holds(const platform::Collider2D& other) const;
    float savedMass() const { return m_mass; }

private:
    platform::Ref<platform::Rigidbody2D> m_body;
    bool m_holding = false;
    float m_mass = 1;
    float m_gravityScale = 1;
};

// Bodies that count for lava and water: present and not static.
platform::Rigidbody2D* MovingBodyOf(const platform::Collider2D& other);

class LavaPool : public platform::Component {
public:
    float m_delayKillTime = 2;
    std::string m_audioSank;

    bool killing() const { return m_killing; }
    const HeldHero& held() const { return m_player; }

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    // Current lava takes only the hero's body collider while he has hit points.
    virtual bool Accepts(const platform::Collider2D& hero) const = 0;
    virtual void OnOtherEnter(platform::Collider2D&) {}
    // Each frame of sinking after the first 0.5 s.
    virtual void WhileSinking() {}
    // The kill at m_delayKillTime.
    virtual void Kill(platform::Rigidbody2D* body) = 0;
    // The gravity scale of a hero whose sinking has ended.
    virtual float DeadGravityScale() const = 0;

private:
    platform::Routine IPlayerDead();
    platform::Routine IPlayerSank();
    HeldHero m_player;
    bool m_killing = false;
    platform::RoutineHandle m_deadRoutine;
    platform::RoutineHandle m_sankRoutine;
};

class ObjectLava : public LavaPool {
protected:
    bool Accepts(const platform::Collider2D& hero) const override;
    void Kill(platform::Rigidbody2D* body) override;
    float DeadGravityScale() const override { return 3; }
};

class STObjectMonster;

class STObjectLava : public LavaPool {
public:
    bool Swallowed(const STObjectMonster& monster) const;

protected:
    bool Accepts(const platform::Collider2D& hero) const override;
    void OnOtherEnter(platform::Collider2D& other) override;
    void WhileSinking() override;
    void Kill(platform::Rigidbody2D* body) override;
    float DeadGravityScale() const override { return 5; }

private:
    platform::Routine IMonsterDead(platform::Ref<STObjectMonster> monster);
    static platform::Routine IMonsterSank(platform::Ref<platform::Rigidbody2D> body);
    std::vector<platform::Ref<STObjectMonster>> m_killedMonster;
    Hazards::DamageRecord m_record;
};

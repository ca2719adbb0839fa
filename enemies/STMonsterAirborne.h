#pragma once
// The base of the flying monsters (the phantom skull, the sleeping bat, the fire-spitting flyer): facing with
// a dead band under the hero, steering straight at a point with a speed factor per axis, the hover points on
// an upper arc around the hero, the looping wing sound, the half-second pause a hit gives, the hero filter of
// their two areas, and the drop at death.
#include "enemies/STObjectMonster.h"

namespace platform {
class CircleCollider2D;
}
class STObjectDealDamage;

class STMonsterAirborne : public STObjectMonster {
public:
    // Distance the wing sound is heard within, in metres.
    static constexpr float SOUND_DISTANCE = 10;
    // The facing follows the hero only while he is more than this far to the side, in metres.
    static constexpr float FACING_BAND = 1;
    // Seconds a hit stops the flight, and the gravity scale the body falls with at death.
    static constexpr float HIT_PAUSE = 0.5f;
    static constexpr float DEAD_GRAVITY_SCALE = 5;
    // How many points a hover search draws before it takes the point straight above the hero.
    static constexpr int HOVER_TRIES = 64;

    int m_bodyDamage = 10;
    platform::Ref<STObjectDealDamage> m_bodyDamageDealer;
    platform::AssetRef m_audioFly;
    platform::AssetRef m_audioDead;
    // The areas of the kinds that wake on one and give up on the other, shown and hidden with the behaviour.
    platform::Ref<platform::CircleCollider2D> activeRangeCollider;   // the hero entering it is reported
    platform::Ref<platform::CircleCollider2D> deactiveRangeCollider; // the hero leaving it is reported

    int direction() const { return m_direction; }
    bool hitting() const { return m_hitting; }
    bool playerInRange() const { return m_playerInRange; }
    platform::GameObject* soundFly() const { return m_soundFly.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void OnResumeAfterHit() override {}
    void OnDeadFinish() override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    // An offset from the hero on the circle of radius `higher` whose height is at least `lower`; a lower
    // bound not below the upper one is taken just below it, and an unlucky search ends straight above.
    static platform::Vec2 HoverOffset(float lower, float higher);
    // The unit vector from `from` to `to`, or (0, 0) when they are 1e-5 apart or less.
    static platform::Vec2 Toward(platform::Vec2 from, platform::Vec2 to);

    void VisitFields(platform::FieldVisitor& v) override;

protected:
    platform::Vec2 m_baseScale{1, 1};
    int m_direction = 1;
    bool m_playerInRange = false;
    bool m_hitting = false;
    platform::Ref<platform::GameObject> m_soundFly;
    platform::RoutineHandle m_hitRoutine;

    // What a kind does the first time it is enabled.
    virtual void OnFirstEnable() {}
    void ShowAreas(bool on);

    void UpdateDirection(int dir);
    // Faces the side of the hero's x when it is more than FACING_BAND away from `x`.
    void FaceHeroOutsideBand(float x);
    // Flies towards `point` at (d.x * speed.x, d.y * speed.y) for its unit direction d.
    void SteerTo(platform::Vec2 point, platform::Vec2 speed);
    void StopFlight();
    void PlaySoundFly();
    void StopSoundFly();
    // Whether an area reports the hero's body (not his feet), which is all the areas listen to.
    static bool IsHeroBody(const platform::Ref<platform::Collider2D>& other);
    // Starts the hit pause; the first pause to end clears the flag, so hits within it do not lengthen it.
    void StartHitPause();
    // Stops every routine of the monster, the hit pause with them, so its flag cannot stay set.
    void StopRoutines();
    // The drop at death: the contact damage off and the body falling fast.
    void FallDead();
    // The world point of the hero, or none without one.
    bool HeroPosition(platform::Vec2& out);

private:
    bool m_enabledOnce = false;

    platform::Routine IHit();
};

#pragma once
// The scorpion: switches between two stances on a fixed timer. In the attack stance it walks after the hero
// in its follow area and lunges with a short-lived hit box when he enters its attack area; in the defence
// stance it stands, keeps facing him and jumps back when he comes into its defence area. It acts at most
// once a stance. Once it has attacked, its body state stays Attacking for good: its own steps run on its
// action flag, and hits from then on no longer play the hit reaction.
#include "enemies/STMonsterLunger.h"

namespace platform {
class TrackEntry;
}

class STMonsterScorpion : public STMonsterLunger {
public:
    enum class Stance { Defense = 0, Attack = 1 };

    STMonsterScorpion();

    float m_moveSpeed = 3;
    platform::Vec2 m_defenseRangeSize{1, 1};   // as authored
    platform::Vec2 m_defenseRangeOffset{0, 0}; // as authored
    float m_stanceDuration = 3;                // seconds of each stance, counted outside actions
    float m_dodgeCooldown = 0.5f;
    float m_dodgeForce = 30;
    platform::Ref<platform::BoxCollider2D> m_defenseRangeCollider;
    platform::AssetRef m_audioDodge;

    Stance currentStance() const { return m_currentStance; }
    bool inAction() const { return m_inAction; }
    bool didStanceAction() const { return m_didStanceAction; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate(float dt) override;
    void Attack() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void PlayerOutRange(const platform::Ref<platform::Collider2D>&) override {}
    void StartBehaviour() override;
    void PauseBehaviour() override;

    // Sent by the follow and defence areas' relays.
    void PlayerDetect();
    void PlayerUndetect();
    void PlayerInDefenseRange();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterScorpion>& t);

private:
    bool m_moving = false;
    bool m_playerDetect = false;
    bool m_dodgeIsCooldown = false;
    float m_stanceTimer = 0;
    bool m_inAction = false;
    bool m_didStanceAction = false;
    Stance m_currentStance = Stance::Attack;

    void UpdateStance(Stance stance);
    void Idle();
    void Follow();
    void Dodge();
    bool CheckLedgeAhead() const;
    void OnAnimComplete(platform::TrackEntry& entry);
    platform::Routine IDodgeCooldown();
};

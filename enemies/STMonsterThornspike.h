#pragma once
// The thornspike: walks its platform, chases the hero while he is in its follow area, and when he steps into
// its attack area lunges forward with a short-lived hit box; a cooldown follows each lunge.
#include "enemies/STMonsterLunger.h"

namespace platform {
class TrackEntry;
}

class STMonsterThornspike : public STMonsterLunger {
public:
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_ATTACK = "attack";

    STMonsterThornspike();

    float m_walkSpeed = 3;
    float m_runSpeed = 3;

    bool following() const { return m_follow; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate(float dt) override;
    void Attack() override;
    void PlayerInRange(const platform::Ref<platform::Collider2D>& other) override;
    void StartBehaviour() override;
    void PauseBehaviour() override;

    // Sent by the follow area's relay as the hero comes in and goes out.
    void PlayerDetect();
    void PlayerUndetect();

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STMonsterThornspike>& t);

private:
    bool m_moving = false;
    bool m_follow = false;
    bool m_playerDetect = false;
    bool m_enabledOnce = false;

    void Move(bool follow);
    void SetFollowAreaActive(bool active);
};

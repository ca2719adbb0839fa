#pragma once
// The Jungle guardian: a stone idol that never walks. Before each skill it turns to the hero, then fires an
// aimed triple shot (three times in a row), slams its hand to rain thunder on free points of an area, and
// in its second phase also rains ballistic pods on free points of another area. Its skeleton's start, event
// and complete callbacks chain the skills.
#include <string>
#include <vector>

#include "bosses/STObjectBoss.h"

namespace platform {
class BoxCollider2D;
class Bone;
} // namespace platform
class STObjectDealDamage;

class STBossJungleGuardian : public STObjectBoss {
public:
    enum class BodyState { Idle = 0, Attack = 1 };

    static constexpr int M_LIMIT_OBSTACLE = 20;
    static constexpr float M_TIME_DEFAULT_IDLE = 1.6f; // seconds of idle between first-phase skills
    static constexpr int M_COUNTER_ATTACK = 3;         // triple shots in a row
    static constexpr const char* ANIM_APPEAR = "xuat_hien";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_ATTACK1 = "skill_1";
    static constexpr const char* ANIM_ATTACK2 = "skill_2";
    static constexpr const char* ANIM_ATTACK3 = "skill_3";
    static constexpr const char* ANIM_HIT = "hit";
    static constexpr const char* EVENT_ATTACK = "attack";
    // The bone whose scale swells the body during a slam.
    static constexpr const char* BONE_BODY = "9";

    float m_nextPhaseRatio = 1; // second phase while this is at least current / maximum hit points
    int m_bodyDamage = 10;      // the body and the slamming hand
    int m_bulletDamage = 10;    // each aimed shot and each pod
    int m_thunderDamage = 10;
    float m_speedBullet = 8;          // metres per second
    float m_maxHeightCannonShoot = 8; // apex of a pod's arc above its target, metres
    float m_timeDelayIdleSkill = 0;   // idle between second-phase skills, seconds
    float m_timeDelayBulletShoot = 0.2f;
    float m_timeDelayBulletCannon = 0.1f;
    float m_rainThunderTime = 0.1f; // upper bound of each strike's random delay, seconds
    float m_densityBulletShoot = 3;
    float m_densityBulletCannon = 10;
    float m_densityThunder = 10;

    platform::Ref<platform::Transform> m_headShoot; // muzzle of the aimed shots
    platform::Ref<platform::Transform> m_backShoot; // muzzle of the pods
    platform::Ref<platform::BoxCollider2D> m_handCollider;
    platform::Ref<platform::BoxCollider2D> m_thunderArea;
    platform::Ref<platform::BoxCollider2D> m_rainBulletArea;
    platform::AssetRef m_bullet, m_bulletCannon, m_thunderEffect;
    platform::LayerMask m_layerObstacle;
    platform::AssetRef m_audioAppear, m_audioDie, m_audioGiantSlam, m_audioGiantVoice, m_audioMutilBullet,
        m_audioTripleBullet, m_hitAudio;

    bool isNextPhase() const;
    BodyState bodyStateNow() const { return m_bodyState; }
    int attackIndex() const { return m_attackIndex; }
    int direction() const { return m_direction; }

    void Awake() override;
    void FixedUpdate(float dt) override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    void OnReady() override {}
    void Init() override;
    void StartBoss() override;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STBossJungleGuardian>&) {}

private:
    BodyState m_bodyState = BodyState::Idle;
    platform::Vec2 m_baseScale{1, 1}, m_skeletonScale{1, 1};
    int m_direction = -1, m_faceDirection = -1;
    int m_attackIndex = 0;
    bool m_scale = false; // the body follows the slam bone
    platform::Ref<platform::GameObject> m_body;
    platform::Ref<platform::CircleCollider2D> m_collider;
    platform::Ref<platform::BoxCollider2D> m_colliderBody;
    std::vector<platform::Vec2> m_cacheSpawnPosition;

    void OnAnimStart(const std::string& name);
    void OnAnimEvent(const std::string& name, const std::string& event);
    void OnAnimComplete(const std::string& name);
    void FirstSkill();
    void SecondSkill();
    void ThirdSkill();
    void PlaySkill(const char* animation);
    void LookAtPlayer();
    void Shoot();
    void RainThunder();
    void CannonShoot();
    std::vector<platform::Vec2> RainPoints(const platform::BoxCollider2D& area, float density);

    platform::Routine IFreeze();
    platform::Routine IVisible();
    platform::Routine ISchedule(int skill);
    platform::Routine IShootOne(float delay);
    platform::Routine IThunder(float delay, platform::Vec2 point);
    platform::Routine ICannon(float delay, platform::Vec2 point);
};

EMBER_ENUM_NAMES(STBossJungleGuardian::BodyState, {"Idle", 0}, {"Attack", 1})

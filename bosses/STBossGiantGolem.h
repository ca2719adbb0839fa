#pragma once
// The Giant Golem, a stationary boss of a body and two separate hands: the hands slam the ground on the
// hero's side and sweep across the arena while the body fires rings of bullets and, in its second stage, an
// aimed big bullet; after each ring it stands stunned for a while. Only the body takes hits.
#include "bosses/STObjectBoss.h"

class STBossGiantGolemHand;

class STBossGiantGolem : public STObjectBoss {
public:
    static constexpr const char* ANIM_APPEAR = "appear";
    static constexpr const char* ANIM_IDLE = "idle";
    static constexpr const char* ANIM_SKILL_1_1 = "skill_1_1";
    static constexpr const char* ANIM_SKILL_1_2 = "skill_1_2";
    static constexpr const char* ANIM_SKILL_1_3_L = "skill_1_3_L";
    static constexpr const char* ANIM_SKILL_1_3_R = "skill_1_3_R";
    static constexpr const char* ANIM_SKILL_1_3_HAND = "skill_1_3";
    static constexpr const char* ANIM_SKILL_1_4 = "skill_1_4";
    static constexpr const char* ANIM_SKILL_2 = "skill_2";
    static constexpr const char* ANIM_SKILL_3_READY = "skill_3_ready";
    static constexpr const char* ANIM_SKILL_3_L = "skill_3_at_L";
    static constexpr const char* ANIM_SKILL_3_R = "skill_3_at_R";
    static constexpr const char* ANIM_SKILL_3_HAND = "skill_3";
    static constexpr const char* ANIM_SKILL_4 = "skill_4";
    static constexpr const char* ANIM_STUN = "stun";
    static constexpr int BIG_ATTACK_EVERY = 3; // every third second-stage choice
    static constexpr int SLAM_CHANCE_PERCENT = 20;

    float m_firstSkillReadyTime = 1.5f;
    float m_firstSkillAttackSpeed = 6;
    float m_bulletSpeed = 6;
    float m_thirdSkillSpeed = 10;
    int m_handDamage = 10;
    int m_bulletDamge = 10;
    int m_bulletAmount = 6;
    float m_bigBulletSpeed = 6;
    int m_bigBulletDamage = 0;
    float m_stunTime = 5;
    float m_minManaFractionToSecondStage = 0.5f;
    platform::Ref<platform::Transform> m_shotPoint;
    platform::AssetRef m_bullet, m_bigBullet;
    platform::Ref<STBossGiantGolemHand> m_leftHand, m_rightHand;
    platform::AssetRef m_audioSlamImpact, m_audioSlamVoice, m_audioPunch, m_audioPunchVoice, m_audioShotVoice,
        m_audioAppear;
    platform::Vec3 topLeftHandPos, topRightHandPos, leftHandPos, rightHandPos;

    bool SecondStage() const { return m_minManaFractionToSecondStage >= HpRatio(); }
    bool stunned() const { return m_isStun; }
    platform::Vec3 startHandPos(bool left) const { return left ? m_startLeftHandPos : m_startRightHandPos; }
    // The directions of one ring from start angle `a` (degrees): `amount` bullets a whole number of degrees
    // apart, none for an amount of 0 or less.
    static std::vector<platform::Vec2> RingDirections(int amount, int a);

    void Awake() override;
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    void Dead() override;
    void OnDeadFinish() override;
    void OnAppear() override;
    void Init() override;
    void StartBoss() override;
    // Strong shake and slam sound; for level wiring.
    void PunchGround();

    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Vec3 m_startLeftHandPos, m_startRightHandPos;
    bool m_start = false;
    int m_firstSkillCounter = 0;
    bool m_isStun = false;
    int m_secondStageSkillPlayed = 0;
    bool m_swipeLeftHand = false;
    platform::Vec3 m_slamHandPos;

    void Hands(const std::function<void(STBossGiantGolemHand&)>& fn);
    void HandsPlay(const char* name, bool loop);
    void Colliders(bool on);
    void Tint(float a);
    void ScheduleFirstSkill();
    void SecondSkill();
    void ThirdSkill();
    void FourthSkill();
    void SecondStageChoice();
    void ShotCircular();
    void SwipeHand();
    void OnAnimComplete(platform::TrackEntry& e);
    void OnAnimEvent(platform::TrackEntry& e, const platform::AnimationEvent& ev);
    platform::Routine IVisible();
    platform::Routine IDelayStart();
    platform::Routine IShakeFor(float seconds);
    platform::Routine ISlam();
    platform::Routine IStun();
};

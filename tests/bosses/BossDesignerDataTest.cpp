// What the later bosses do with designer data that is thin or odd: densities of shots, phase rows that
// summon nothing or are crossed several at once, arrays shorter than the combos read, and a jump attack
// that never finds the ground.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bosses/STBossJungleGuardian.h"
#include "bosses/STBossKratos.h"
#include "bosses/STBossSoulKeeper.h"
#include "enemies/STEnemyBullet.h"
#include "hero/HeroFixture.h"
#include "level/CutSceneController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"

using namespace platform;

class BossDesignerDataTest : public HeroFixture {
protected:
    void TearDown() override {
        STGameModel::immunity = false;
        HeroFixture::TearDown();
    }
    // The training level's hero far from its floor, a floor of our own whose top is y = 0 (or none), and
    // the boss from its template at `x`, set up by `edit` before it wakes.
    template <class T>
    T* Arena(const char* kind, float x, const std::function<void(T&)>& edit, bool floor = true) {
        LoadTraining();
        STGameModel::immunity = true;
        if (floor) {
            GameObject* g = CreateObject("floor", level);
            g->transform().SetPosition(Vec3(0, -50, 0));
            g->AddComponent<BoxCollider2D>()->SetSize(Vec2(200, 100));
        }
        InstantiateOptions options;
        options.parent = level;
        options.worldPosition = Vec3(x, 0, 0);
        options.active = false;
        GameObject* g = Instantiate(*Templates::Get(kind), options);
        T* boss = g->GetComponent<T>();
        if (edit)
            edit(*boss);
        g->SetActive(true);
        return boss;
    }
    // The zone's announcement, then frames until the boss has started.
    void Begin(STObjectBoss* boss) {
        Frame();
        GameController::BossAppear();
        ASSERT_TRUE(FramesUntil([&] { return boss->bossStarted(); }, 60 * 10));
    }
    std::shared_ptr<DamageDealerInfo> Blow(int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &hero->transform();
        return info;
    }
};

TEST_F(BossDesignerDataTest, GuardianFiresOneShotForEachWholeStepBelowItsDensity) {
    struct Case {
        float density;
        size_t shots;
    };
    for (const Case c : {Case{2.5f, 3}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.density);
        auto* boss = Arena<STBossJungleGuardian>("boss-jungle-guardian", 6, [&](STBossJungleGuardian& b) {
            b.m_densityBulletShoot = c.density;
            b.m_timeDelayBulletShoot = 0.1f;
        });
        Place(Vec2(-2, 0.5f));
        Begin(boss);
        // The first triple shot: its "attack" event, then the shots 0.1 s apart, before the second one.
        std::set<uint64_t> shots;
        for (int i = 0; i < 60; ++i) {
            for (const STEnemyBullet* b : scene().FindObjectsOfType<STEnemyBullet>())
                if (b->gameObject().name() == "jungle-guardian-shot")
                    shots.insert(b->gameObject().GetInstanceID());
            Frame();
        }
        EXPECT_EQ(shots.size(), c.shots);
        Destroy(level);
        Step();
    }
}

TEST_F(BossDesignerDataTest, KeeperRowsAreCrossedByHitPointsAndAnEmptyRowEndsItsShieldAtOnce) {
    // Rows at 1, 0.6 and 0.3: from 70 % a blow to 55 % reaches row 1, a blow to 25 % row 2 at once.
    struct Case {
        float to;
        int row;
    };
    for (const Case c : {Case{0.55f, 1}, Case{0.25f, 2}, Case{0.65f, 0}}) {
        SCOPED_TRACE(c.to);
        auto* boss = Arena<STBossSoulKeeper>("boss-soul-keeper", 6, [](STBossSoulKeeper& b) {
            b.m_skillSpawn.resize(3);
            b.m_skillSpawn[0].ratioPhase = 1;
            b.m_skillSpawn[1].ratioPhase = 0.6f;
            b.m_skillSpawn[2].ratioPhase = 0.3f;
        });
        Frame();
        SendMessage(boss->gameObject(), "OnHit", std::any(Blow(int(boss->maxHP * 0.3f))));
        ASSERT_EQ(boss->currentPhase(), 0);
        const int blow = int(std::lround(boss->currentHP() - c.to * boss->maxHP));
        SendMessage(boss->gameObject(), "OnHit", std::any(Blow(blow)));
        EXPECT_EQ(boss->currentPhase(), c.row);
        EXPECT_EQ(boss->hasNextPhase(), c.row > 0);
        Destroy(level);
        Step();
    }

    // A row that lists no monster: the shield never stays up, the stun comes at once and blows count.
    auto* boss = Arena<STBossSoulKeeper>("boss-soul-keeper", 6, [](STBossSoulKeeper& b) {
        b.m_skillSpawn.assign(1, NextPhaseBoss());
        b.m_skillSpawn[0].timeStun = 1;
    });
    Begin(boss);
    bool shielded = false, stunned = false;
    for (int i = 0; i < 60 * 5; ++i) {
        shielded = shielded || boss->immortal();
        stunned = stunned || boss->bodyStateNow() == STBossSoulKeeper::BodyState::Stun;
        Frame();
    }
    EXPECT_FALSE(shielded);
    EXPECT_TRUE(stunned);
    const float hp = boss->currentHP();
    SendMessage(boss->gameObject(), "OnHit", std::any(Blow(10)));
    EXPECT_EQ(boss->currentHP(), hp - 10);
}

TEST_F(BossDesignerDataTest, WarriorWithShortArraysRunsItsCombosWithoutTheMissingAttacks) {
    auto* boss = Arena<STBossKratos>("boss-kratos", 6, [](STBossKratos& b) {
        b.m_attackAnims = {"axe-attack-air", "axe-attack"};
        b.m_hitPlayerArea.clear();
        b.m_damagesBySkill = {5};
        b.m_audiosBySkill.clear();
        b.m_audioVoiceBySkill.clear();
        b.m_jumpAnims = {"jump"};
    });
    STGameModel::immunity = false;
    Place(Vec2(-2, 0.5f));
    Begin(boss);
    // Blows of the combos come from the boss itself; its body's contact damage from its body.
    int blows = 0;
    Listen(STGameController::hitPlayerEvent, [&](const std::shared_ptr<DamageDealerInfo>& info) {
        blows += info && info->attacker.Get() == &boss->transform();
        STGameModel::immunity = false;
    });
    std::set<std::string> played;
    int contacts = 0;
    bool wasMove = true;
    for (int i = 0; i < 60 * 20; ++i) {
        const bool move = boss->currentState() == STBossKratos::BodyState::Move;
        contacts += wasMove && !move;
        wasMove = move;
        played.insert(boss->skeleton->CurrentAnimationName(0));
        Frame();
    }
    EXPECT_GE(contacts, 2) << "it reaches the hero, plays what it has and runs again";
    EXPECT_TRUE(played.count("axe-attack"));
    EXPECT_FALSE(played.count("axe-heavy")) << "entries beyond the arrays play nothing";
    EXPECT_EQ(blows, 0) << "without hit areas no blow lands";
}

TEST_F(BossDesignerDataTest, WarriorJumpAttackNeverFindingTheGroundLandsItsSlamAfterAFewSeconds) {
    // No floor and no gravity: once up, the boss hangs in the air for good (over the training level's pit).
    auto* boss = Arena<STBossKratos>(
        "boss-kratos", 30,
        [](STBossKratos& b) {
            b.GetComponent<Rigidbody2D>()->SetGravityScale(0);
            b.m_jumpForce = 1;
        },
        false);
    Place(Vec2(30, 40)); // high above it, so it runs on the spot
    body->SetGravityScale(0);
    Begin(boss);
    // Cutscene endings run its second-phase cycle: the sweep, the ground combo, then, with the hero in the
    // air, the jump attack; each combo here runs to its end (well within 6 s) before the next ending.
    auto isMoving = [&] { return boss->currentState() == STBossKratos::BodyState::Move; };
    for (int i = 0; i < 2; ++i) {
        CutSceneController::transitionEvent.Raise(false, 0.f, true);
        Frames(60 * 6);
    }
    ASSERT_EQ(boss->secondPhaseSkillCounter(), 2);
    ASSERT_FALSE(stats->isGround());
    CutSceneController::transitionEvent.Raise(false, 0.f, true);
    EXPECT_EQ(boss->secondPhaseSkillCounter(), 0);
    ASSERT_TRUE(boss->fightOnAir());
    const double from = Time::time();
    ASSERT_TRUE(FramesUntil([&] { return boss->skeleton->CurrentAnimationName(0) == "axe-heavy"; }, 60 * 8));
    const double waited = Time::time() - from;
    EXPECT_GT(waited, STBossKratos::MAX_AIR_SECONDS);
    EXPECT_LT(waited, STBossKratos::MAX_AIR_SECONDS + 2.5);
    EXPECT_TRUE(FramesUntil(isMoving, 60 * 4)) << "after the slam it runs at the hero again";
}

// The Jungle guardian, the Warrior, the Soul keeper and the River boss in their shipped boss levels, with the
// real hero on the fixed test clock: the hero walks into the announcing zone, the boss plays its entrance,
// shows at least one skill of each phase, and its death releases the three stars, the dead key and the way
// out.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bosses/STBossJungleGuardian.h"
#include "bosses/STBossKratos.h"
#include "bosses/STBossSoulKeeper.h"
#include "bosses/STBossStick.h"
#include "enemies/STEnemyBulletAttackable.h"
#include "enemies/STMonsterBoneFly.h"
#include "enemies/STObjectMonster.h"
#include "hero/HeroFixture.h"
#include "hero/STObjectDealDamage.h"
#include "level_objects/ObjectActivation.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/time/Time.h"

using namespace platform;

class BossesSecondScenarioTest : public HeroFixture {
protected:
    void TearDown() override {
        STGameModel::immunity = false;
        TimeScale::ResetForTests();
        HeroFixture::TearDown();
    }

    // The shipped boss level with its boss of type T, the hero kept from harm so a long fight stays on
    // script.
    template <class T> T* OpenArena(const char* address) {
        LoadLevel(address);
        STGameModel::immunity = true;
        Listen(GameController::bossAppearEvent, [this] { ++appeared; });
        Listen(GameController::bossReadyEvent, [this] { ++readied; });
        Listen(GameController::updatePointEvent, [this](int, GameController::Position, int) { ++stars; });
        Listen(
            GameController::triggerEvent,
            [this](const std::string& key, bool, const GameController::ObjectRef&) { keys.push_back(key); });
        Listen(GameController::updateBossHpEvent, [this](int, int hp) { bar.push_back(hp); });
        return scene().FindObjectOfType<T>();
    }

    // The hero walks right until the zone announces the boss, then waits through the entrance; answers the
    // seconds from the announcement to the start.
    double EnterArena(STObjectBoss* boss) {
        held = MoveDirection::Right;
        EXPECT_TRUE(FramesUntil([&] { return appeared > 0; }, 60 * 5)) << "the zone announces the boss";
        held = MoveDirection::None;
        EXPECT_FALSE(boss->bossStarted()) << "the boss waits for its own entrance";
        const double from = Time::time();
        EXPECT_TRUE(FramesUntil([&] { return boss->bossStarted(); }, 60 * 10));
        EXPECT_EQ(appeared, 1);
        EXPECT_EQ(readied, 1);
        return Time::time() - from;
    }

    // Frames until `done` (at most `limit`), noting every damage dealer and monster that shows up and every
    // animation the boss plays on its skill track.
    bool Watch(STObjectBoss* boss, const std::function<bool()>& done, int limit) {
        Ref<STObjectBoss> ref(boss);
        for (int i = 0; i < limit; ++i) {
            Note(ref.Get());
            if (done())
                return true;
            Frame();
        }
        Note(ref.Get());
        return done();
    }
    void Note(STObjectBoss* boss) {
        for (STObjectDealDamage* d : scene().FindObjectsOfType<STObjectDealDamage>())
            if (d->gameObject().activeInHierarchy())
                seen.insert(d->gameObject().name());
        for (STObjectMonster* m : scene().FindObjectsOfType<STObjectMonster>())
            seen.insert(m->gameObject().name());
        for (STEnemyBulletAttackable* b : scene().FindObjectsOfType<STEnemyBulletAttackable>())
            seen.insert(b->gameObject().name());
        if (boss && boss->skeleton)
            anims.insert(boss->skeleton->CurrentAnimationName(0));
    }
    bool Seen(const std::string& name) const { return seen.count(name) > 0; }
    bool ShieldFlashes() {
        for (const Transform* t : scene().FindObjectsOfType<Transform>())
            if (t->gameObject().name() == "soul-keeper-shield-flash")
                return true;
        return false;
    }

    std::shared_ptr<DamageDealerInfo> Blow(int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &hero->transform();
        return info;
    }
    void Strike(STObjectBoss* boss, int damage) {
        SendMessage(boss->gameObject(), "OnHit", std::any(Blow(damage)));
    }
    void KillMonsters(const std::vector<GameObject*>& monsters) {
        for (GameObject* m : monsters)
            if (m)
                SendMessage(*m, "OnHit", std::any(Blow(10000)));
    }

    // The finishing blow, the death animation and the award: three stars, one dead key, the exit shown.
    void ExpectDeathAndRewards(STObjectBoss* boss) {
        Ref<GameObject> g(&boss->gameObject());
        Strike(boss, 100000);
        EXPECT_TRUE(boss->isDead());
        EXPECT_EQ(bar.back(), 0) << "the bar hears the boss fall";
        EXPECT_TRUE(FramesUntil([&] { return !g; }, 60 * 6)) << "the boss is gone after its death animation";
        EXPECT_TRUE(FramesUntil([&] { return stars == 3; }, 60 * 2));
        Frames(30);
        EXPECT_EQ(stars, 3);
        EXPECT_EQ(MainModel::levelResult->point, 3);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "boss-dead"), 1);
        const ObjectActivation* exit = scene().FindObjectOfType<ObjectActivation>();
        ASSERT_NE(exit, nullptr);
        EXPECT_TRUE(exit->shown()) << "the way out opens";
    }

    int appeared = 0, readied = 0, stars = 0;
    std::vector<std::string> keys;
    std::vector<int> bar;
    std::set<std::string> seen, anims;
};

TEST_F(BossesSecondScenarioTest, JungleGuardianShootsAndSlamsThenRainsPodsInItsSecondPhase) {
    auto* boss = OpenArena<STBossJungleGuardian>("level-boss-jungle-guardian");
    ASSERT_NE(boss, nullptr);
    const float frozen = boss->transform().position().y;
    Frames(10);
    EXPECT_EQ(boss->skeleton->timeScale, 0) << "it stands frozen in its entrance pose";
    EXPECT_GT(EnterArena(boss), 3.4) << "1 s, the rising, 1 s";
    EXPECT_EQ(boss->transform().position().y, frozen) << "it never walks";
    EXPECT_FALSE(boss->isNextPhase());

    // First phase: three triple shots, then the slam and its thunder, never a pod.
    ASSERT_TRUE(Watch(
        boss, [&] { return Seen("jungle-guardian-thunder"); }, 60 * 10));
    EXPECT_TRUE(Seen("jungle-guardian-shot"));
    EXPECT_FALSE(Seen("jungle-guardian-shell"));
    EXPECT_TRUE(anims.count(STBossJungleGuardian::ANIM_ATTACK2));
    EXPECT_LT(boss->transform().localScale().x, 0) << "it faces the hero on its left";

    // Half its hit points gone: the next turn of the loop rains pods.
    Strike(boss, int(boss->maxHP / 2));
    EXPECT_TRUE(boss->isNextPhase());
    EXPECT_EQ(boss->skeleton->CurrentAnimationName(1), STBossJungleGuardian::ANIM_HIT)
        << "the flinch plays over the skill";
    ASSERT_TRUE(Watch(
        boss, [&] { return Seen("jungle-guardian-shell"); }, 60 * 14));
    EXPECT_TRUE(anims.count(STBossJungleGuardian::ANIM_ATTACK3));

    ExpectDeathAndRewards(boss);
}

TEST_F(BossesSecondScenarioTest, WarriorRunsInComboesThenJumpsAtAnAirborneHeroAndFreezesTheGameAtItsFall) {
    auto* boss = OpenArena<STBossKratos>("level-boss-kratos");
    ASSERT_NE(boss, nullptr);
    EnterArena(boss);
    EXPECT_EQ(boss->currentState(), STBossKratos::BodyState::Move);
    EXPECT_EQ(boss->skeleton->CurrentAnimationName(0), "run");
    EXPECT_EQ(boss->direction(), -1) << "it runs at the hero on its left";

    // First phase: it reaches the hero and plays its ground combo, sliding forward on each blow.
    ASSERT_TRUE(Watch(
        boss, [&] { return anims.count("axe-heavy") > 0; }, 60 * 12));
    EXPECT_TRUE(anims.count("attack-1"));
    EXPECT_TRUE(anims.count("axe-attack"));
    EXPECT_TRUE(boss->isFirstPhase());

    // Second phase: contacts cycle the sweep combo, the ground combo, then the air watch; a hero in the air
    // meets the jump attack, whose landing sends the trail along the ground.
    Strike(boss, int(boss->maxHP * 0.6f));
    EXPECT_FALSE(boss->isFirstPhase());
    ASSERT_TRUE(Watch(
        boss, [&] { return boss->detectingPlayerOnAir(); }, 60 * 30));
    EXPECT_TRUE(anims.count("attack-3")) << "the sweep combo came first";
    InputController::jumpAction.Raise();
    ASSERT_TRUE(Watch(
        boss, [&] { return boss->fightOnAir(); }, 60 * 2));
    ASSERT_TRUE(Watch(
        boss, [&] { return Seen("warrior-trail-piece"); }, 60 * 6));
    EXPECT_TRUE(anims.count("axe-attack-air"));
    Watch(
        boss, [&] { return boss->currentState() == STBossKratos::BodyState::Move; }, 60 * 6);

    // The finishing blow holds the whole game still for half a second of real time.
    Ref<GameObject> g(&boss->gameObject());
    Strike(boss, 100000);
    EXPECT_EQ(TimeScale::Effective(), 0);
    EXPECT_NE(boss->skeleton->CurrentAnimationName(0), "dead");
    Frames(40);
    EXPECT_EQ(TimeScale::Effective(), 1);
    EXPECT_TRUE(FramesUntil([&] { return !g; }, 60 * 4));
    EXPECT_TRUE(FramesUntil([&] { return stars == 3; }, 60 * 2));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "boss-dead"), 1);
}

TEST_F(BossesSecondScenarioTest,
       SoulKeeperHidesBehindItsShieldWhileItsSummonsLiveAndMovesThroughItsPhaseRows) {
    auto* boss = OpenArena<STBossSoulKeeper>("level-boss-soul-keeper");
    ASSERT_NE(boss, nullptr);
    Frames(2);
    EXPECT_FALSE(boss->skeleton->gameObject().activeSelf()) << "hidden until its entrance";
    EnterArena(boss);

    // Row 0: its monsters come, the shield rises, and blows only flash on it.
    ASSERT_TRUE(Watch(
        boss, [&] { return boss->immortal(); }, 60 * 6));
    const std::vector<GameObject*> first = boss->CurrentMonsters();
    EXPECT_EQ(first.size(), boss->m_skillSpawn[0].monsterSummon.size());
    const float hp = boss->currentHP();
    const size_t bars = bar.size();
    Strike(boss, 50);
    EXPECT_EQ(boss->currentHP(), hp);
    EXPECT_EQ(bar.size(), bars) << "a shielded blow reports nothing";
    EXPECT_TRUE(ShieldFlashes()) << "the blow flashes on the shield";

    // The last of them falls: shield down, stun; a blow now counts and crosses into row 1.
    KillMonsters(first);
    Frame();
    EXPECT_FALSE(boss->immortal());
    EXPECT_EQ(boss->bodyStateNow(), STBossSoulKeeper::BodyState::Stun);
    Strike(boss, int(boss->maxHP * 0.4f));
    EXPECT_EQ(boss->currentPhase(), 1);
    EXPECT_TRUE(boss->hasNextPhase());

    // After the stun: the soul summon and the shooting window, then the new row's summon.
    ASSERT_TRUE(Watch(
        boss, [&] { return boss->hasShoot(); }, 60 * 8));
    ASSERT_TRUE(Watch(
        boss, [&] { return Seen("soul-keeper-bullet"); }, 60 * 4));
    const std::vector<GameObject*> souls = boss->CurrentSouls();
    EXPECT_EQ(int(souls.size()), boss->m_densitySoulCreep);
    ASSERT_TRUE(Watch(
        boss, [&] { return boss->immortal(); }, 60 * 10))
        << "the row 1 summon shields it again";
    int grown = 0;
    for (GameObject* soul : boss->CurrentSouls())
        if (const auto* creep = soul->GetComponent<STMonsterSoulCreep>())
            grown += creep->grownUp();
    EXPECT_EQ(grown, boss->m_densitySoulCreep) << "the creeps grew up when the shooting window closed";
    EXPECT_EQ(boss->CurrentMonsters().size(), boss->m_skillSpawn[1].monsterSummon.size());
    EXPECT_TRUE(Seen("staffens"));

    // Dying behind the shield is impossible; after the summons fall the last blow lands.
    KillMonsters(boss->CurrentMonsters());
    Frame();
    ExpectDeathAndRewards(boss);
}

TEST_F(BossesSecondScenarioTest, RiverBossShootsSummonsTetheredScoutsThenDashesInItsSecondPhase) {
    auto* boss = OpenArena<STBossStick>("level-boss-stick");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->transform().position().xy(), boss->rightPos) << "it enters at its right point";
    EnterArena(boss);

    // First phase: two small shots from where it stands, then the scouts from the top, tethered to it.
    ASSERT_TRUE(Watch(
        boss, [&] { return !boss->CurrentMonsters().empty(); }, 60 * 12));
    EXPECT_TRUE(Seen("river-boss-small-bullet"));
    EXPECT_FALSE(Seen("river-boss-big-bullet"));
    EXPECT_EQ(boss->currentSkillIndex(), 2);
    EXPECT_EQ(boss->transform().position().xy(), boss->topPos) << "it arrived exactly on the point";
    EXPECT_EQ(int(boss->CurrentMonsters().size()), boss->m_monsterScoutAmount);
    EXPECT_EQ(int(boss->magicLineCount()), boss->m_monsterScoutAmount);
    EXPECT_FALSE(boss->hittable());

    // The scouts fall: it can be hit again and is stunned; a blow sends it into its second phase.
    Frames(150);
    KillMonsters(boss->CurrentMonsters());
    Frame();
    EXPECT_TRUE(boss->hittable());
    EXPECT_EQ(boss->bodyStateNow(), STBossStick::BodyState::Stun);
    Strike(boss, int(boss->maxHP * 0.65f));
    EXPECT_TRUE(boss->IsSecondPhase());

    // Second phase: big shots from a side, the plinkies from the top, then the fading dashes.
    ASSERT_TRUE(Watch(
        boss, [&] { return Seen("river-boss-big-bullet"); }, 60 * 16));
    ASSERT_TRUE(Watch(
        boss, [&] { return Seen("plinky"); }, 60 * 12));
    ASSERT_TRUE(Watch(
        boss, [&] { return boss->currentSkillIndex() == 5; }, 60 * 8));
    EXPECT_TRUE(anims.count(STBossStick::ANIM_RUN));

    ExpectDeathAndRewards(boss);
}

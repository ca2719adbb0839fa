// The four bosses in their shipped arenas with the real hero, on the fixed test clock: each fight from the
// announcing zone through the entrance and the skills of every phase to the death, the coins, the three
// stars, the dead key and the finish that the key brings out.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bosses/STBossBoneLord.h"
#include "bosses/STBossGiantGolem.h"
#include "bosses/STBossGiantGolemHand.h"
#include "bosses/STBossGoldhorn.h"
#include "bosses/STBossScarecrow.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterScarecrow.h"
#include "enemies/STObjectDealDamageTrailChild.h"
#include "hero/HeroFixture.h"
#include "level_objects/ObjectActivation.h"
#include "level_objects/STObjectCoinPhysics.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

using namespace platform;

// Plays whole boss fights by stepping frames and checking what the level's events and the boss's
// skeleton report. Arena loads a level and attaches the listeners that fill the fields below,
// Announce walks the hero in, Fight steps until a condition holds, and Wound and Kill send damage
// as messages. Arena has to come first, since the other helpers wait on counters that its
// listeners raise. The record of played animations only grows, so Seen answers whether something
// has started at some time, not whether it is running now.
class BossesScenarioTest : public HeroFixture {
protected:
    void TearDown() override {
        STGameModel::immunity = false;
        HeroFixture::TearDown();
    }

    // The arena of `levelPath`, its boss, and a record of what the fight raises.
    template <class T> T* Arena(const std::string& levelPath) {
        // Seeding before the load makes the draws from Random repeat from run to run, so the frame
        // limits in the tests meet the same sequence of skills.
        Random::Seed(5);
        LoadLevel("level-" + levelPath);
        Listen(GameController::bossAppearEvent, [this] { ++appears; });
        Listen(GameController::bossReadyEvent, [this] { ++readies; });
        Listen(GameController::updatePointEvent, [this](int, GameController::Position, int) { ++stars; });
        Listen(
            GameController::triggerEvent,
            [this](const std::string& key, bool, const GameController::ObjectRef&) { keys.push_back(key); });
        // A hit that carries no info is recorded as 0, so it still counts as a hit without a null
        // pointer being read.
        Listen(STGameController::hitPlayerEvent, [this](const std::shared_ptr<DamageDealerInfo>& info) {
            heroHits.push_back(info ? info->damage : 0);
        });
        Listen(GameController::updateBossHpEvent, [this](int max, int hp) { bar = {max, hp}; });
        T* boss = level->GetComponentInChildren<T>();
        if (boss && boss->skeleton)
            Listen(boss->skeleton->onStart, [this](TrackEntry& e) {
                // Skills run on track 0 and the flinch on track 1, so a "hit" animation never
                // enters the record.
                if (e.TrackIndex() == 0)
                    played.insert(e.AnimationName());
            });
        Frames(2);
        return boss;
    }
    // The hero walks into the announcing zone; true once the boss has started its loop.
    bool Announce(STObjectBoss* boss) {
        // Expects a fresh arena: with appears already above zero the walk would end at once. A
        // level without the zone gives false, which fails the caller's assertion instead of
        // crashing on a null pointer.
        GameObject* zone = level->FindChild("boss-zone");
        if (!zone)
            return false;
        // The hero starts 1.5 units left of the zone, so that he enters it by walking right.
        Place(zone->transform().position().xy() + Vec2(-1.5f, 0.1f));
        Settle();
        held = MoveDirection::Right;
        const bool entered = FramesUntil([&] { return appears > 0; }, 120);
        held = MoveDirection::None;
        return entered && Fight([&] { return boss->bossStarted(); }, 60 * 15);
    }
    // Frames of the fight with the hero kept on his feet; false when `done` never held.
    bool Fight(const std::function<bool()>& done, int limit) {
        // The condition is tested before each frame and once more after the last, so a limit of 60
        // allows 61 tests and a condition that already holds costs no frame. Some callers count
        // bullets inside the condition and depend on its being called every frame.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            // Topping up the hit points, instead of turning on immunity, leaves the hero open to
            // the blows that the tests look for in heroHits.
            if (STGameModel::hp() < 100)
                STGameController::UpdatePlayerHp(1000);
            Frame();
        }
        return done();
    }
    bool Seen(std::initializer_list<const char*> names) {
        return std::all_of(names.begin(), names.end(), [&](const char* n) { return played.count(n) > 0; });
    }
    // The payload must stay a shared_ptr to DamageDealerInfo, because std::any keeps the exact
    // type and a receiver has to ask for that same one.
    void Strike(STObjectBoss* boss, int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &hero->transform();
        SendMessage(boss->gameObject(), "OnHit", std::any(info));
    }
    // Takes the boss down to `ratio` of its hit points.
    void Wound(STObjectBoss* boss, float ratio) {
        // The cast drops the fraction of the damage. A boss with 1000 of 1000 points and a ratio
        // of 0.45 takes 550 and keeps 450. The boss must be above the ratio beforehand, or the
        // damage comes out as zero or negative.
        Strike(boss, int(boss->currentHP() - boss->maxHP * ratio));
    }
    // The killing blow, then frames until the boss is gone, its stars are in and the finish stands.
    void Kill(STObjectBoss* boss, const std::string& key) {
        // Both references are taken before the blow, because the boss pointer must not be used
        // once the object is destroyed. The fatal assertions below leave only this helper, so the
        // calling test carries on after a failure.
        Ref<GameObject> gone(&boss->gameObject());
        Ref<GameObject> coins = boss->m_coinPhysic;
        // The extra 50 covers the fraction lost in the cast and overshoots on purpose: the bar
        // must then report exactly 0, not a negative number.
        Strike(boss, int(boss->currentHP()) + 50);
        EXPECT_TRUE(boss->isDead());
        EXPECT_EQ(bar, (std::pair<int, int>{int(boss->maxHP), 0}));
        ASSERT_TRUE(Fight([&] { return !gone; }, 60 * 4)) << "the boss leaves after its dead animation";
        ASSERT_TRUE(coins);
        EXPECT_TRUE(coins->activeInHierarchy()) << "the coin burst is released";
        // The burst has to hang from the level by now, which outlasts the boss.
        EXPECT_EQ(coins->parent(), level);
        ASSERT_TRUE(Fight([&] { return stars == 3 && !keys.empty(); }, 60));
        EXPECT_EQ(MainModel::levelResult->collectedStars, "0,1,2,");
        EXPECT_EQ(keys, std::vector<std::string>{key});
        // Two more frames let the finish react to the key, and give a second award time to show up
        // in the star count checked last.
        Frames(2);
        auto* appear = level->FindChild("finish-appears")->GetComponent<ObjectActivation>();
        EXPECT_TRUE(appear->shown()) << "the dead key brings the finish out";
        EXPECT_TRUE(level->FindChild("finish")->activeSelf());
        EXPECT_EQ(stars, 3) << "awarded once";
    }

    int appears = 0, readies = 0, stars = 0;
    std::vector<std::string> keys;
    std::vector<int> heroHits;
    // No boss reports -1, so a bar event that never came cannot pass for a real one.
    std::pair<int, int> bar{-1, -1};
    std::set<std::string> played;
};

TEST_F(BossesScenarioTest, GoldhornChargesShovesAndStampsThenJumpsAndGoresInItsSecondPhase) {
    auto* boss = Arena<STBossGoldhorn>("1-9-BossGoldhorn");
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->SkeletonObject() && boss->SkeletonObject()->activeSelf()) << "hidden until announced";
    EXPECT_LT(boss->dashEnd(-1).x, boss->dashEnd(1).x);
    ASSERT_TRUE(Announce(boss));
    EXPECT_EQ(appears, 1);
    EXPECT_EQ(readies, 1);
    EXPECT_TRUE(played.count("xuat_hien"));

    // First phase: the run-in, the shove that hurts, the stamp that lays a trail to the wall.
    ASSERT_TRUE(Fight([&] { return Seen({"run", "skill1", "skill2"}); }, 60 * 20));
    EXPECT_FALSE(played.count("skill3_1_ready_at")) << "no jump at full hit points";
    // The record notes when an animation starts, and the trail may follow some frames later, so
    // the scene is polled for its pieces.
    ASSERT_TRUE(
        Fight([&] { return !scene().FindObjectsOfType<STObjectDealDamageTrailChild>().empty(); }, 60 * 3));
    EXPECT_NE(std::find(heroHits.begin(), heroHits.end(), boss->m_bodyDamage), heroHits.end())
        << "the shove or the body hurt the hero";

    // A hit during a skill flinches on its own track and leaves the skill running.
    ASSERT_TRUE(Fight([&] { return boss->skeleton->CurrentAnimationName(0) == "skill1"; }, 60 * 20));
    // No frame runs between the blow and the checks, so the flinch has to start while the message
    // is being handled.
    Strike(boss, 10);
    EXPECT_EQ(boss->skeleton->CurrentAnimationName(0), "skill1");
    EXPECT_EQ(boss->skeleton->CurrentAnimationName(1), "hit");

    Wound(boss, 0.45f);
    ASSERT_TRUE(Fight(
        [&] {
            return Seen({"skill3_1_ready_at", "skill3_2_up", "skill3_3_down", "skill3_4_at_end", "skill4",
                         "skill4_2"});
        },
        60 * 30));
    // Read before the killing blow, as the boss no longer exists once Kill returns.
    const float x = boss->transform().position().x;
    EXPECT_GT(x, -12);
    EXPECT_LT(x, 40) << "never through the arena's walls";
    Kill(boss, "goldhorn-dead");
}

TEST_F(BossesScenarioTest, TheScarecrowDashesCutsTwiceAndSummonsMinionsWhoseHitsStrikeIt) {
    auto* boss = Arena<STBossScarecrow>("2-4-BossScarecrow");
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(Announce(boss));
    ASSERT_TRUE(Fight([&] { return Seen({"dash", "attack"}); }, 60 * 15));
    ASSERT_TRUE(Fight([&] { return boss->minions().size() >= 3; }, 60 * 20))
        << "two cuts, a pause, the summon";
    EXPECT_NE(std::find(heroHits.begin(), heroHits.end(), boss->m_scytheDamage), heroHits.end());
    // A minion is listed before it becomes active, so its presence in the list is not enough to
    // strike it.
    ASSERT_TRUE(Fight([&] { return boss->minions()[0]->activeSelf(); }, 60 * 2)) << "out of its portal";

    // A minion's hit goes on to the boss, capped at what the minion had left.
    auto* minion = boss->minions()[0]->GetComponent<STMonsterScarecrow>();
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->Boss.Get(), boss);
    const float before = boss->currentHP();
    const int left = int(minion->currentHP());
    auto info = std::make_shared<DamageDealerInfo>();
    // The blow exceeds what the minion has left by 30. With 20 points left it deals 50, and the
    // boss must lose 20.
    info->damage = left + 30;
    info->attacker = &hero->transform();
    SendMessage(minion->gameObject(), "OnHit", std::any(info));
    EXPECT_FLOAT_EQ(boss->currentHP(), before - float(left));

    // The last minion is watched because the first has just taken a fatal blow and could vanish
    // for that reason alone. At least three were listed above, so the two differ.
    Ref<GameObject> other(boss->minions().back());
    Kill(boss, "scarecrow-dead");
    EXPECT_FALSE(other) << "the minions go with their boss";
}

TEST_F(BossesScenarioTest, TheBoneLordThrowsBurrowsRainsAndChargesFasterAndWithRiseUpStonesInItsSecondPhase) {
    auto* boss = Arena<STBossBoneLord>("2-9-BossBoneLord");
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(Announce(boss));
    EXPECT_TRUE(played.count("xuathien"));
    ASSERT_TRUE(Fight(
        [&] {
            return Seen({"skill_1", "skill_2_1", "skill_2_2", "skill_2_3", "skill_3", "run"});
        },
        60 * 40));
    EXPECT_FLOAT_EQ(boss->currentTimeScale(), 1) << "full speed only in the second phase";
    ASSERT_TRUE(Fight([&] { return !boss->monsters().empty(); }, 60)) << "the summon came with the rain";

    Wound(boss, 0.4f);
    EXPECT_FLOAT_EQ(boss->skeleton->timeScale, 1.3f) << "the first hit in the second phase speeds it up";
    // Rising in the second phase throws a pair of stones each way.
    ASSERT_TRUE(Fight([&] { return boss->skeleton->CurrentAnimationName(0) == "skill_2_3"; }, 60 * 40));
    // The highest count over the animation is kept, since stones can appear and vanish on
    // different frames and a single look could miss the peak.
    int stones = 0;
    ASSERT_TRUE(Fight(
        [&] {
            stones = std::max(stones, int(scene().FindObjectsOfType<STEnemyBullet>().size()));
            return boss->skeleton->CurrentAnimationName(0) != "skill_2_3";
        },
        60 * 3));
    EXPECT_GE(stones, 2 * boss->m_densityStoneRiseUp);

    // The list belongs to the boss and holds plain pointers, so it is copied into references that
    // can still be asked after both are gone.
    std::vector<Ref<GameObject>> summoned;
    for (GameObject* m : boss->monsters())
        summoned.emplace_back(m);
    Kill(boss, "bone-lord-dead");
    for (const Ref<GameObject>& m : summoned)
        EXPECT_FALSE(m) << "the listed monsters go with their boss";
}

TEST_F(BossesScenarioTest,
       TheGiantGolemSlamsFiresARingIsStunnedThenSweepsAndFiresItsBigBulletInItsSecondStage) {
    auto* boss = Arena<STBossGiantGolem>("boss-giant-golem");
    ASSERT_NE(boss, nullptr);
    // This boss hides through a transparent skeleton, where Goldhorn's skeleton object is
    // inactive.
    EXPECT_FLOAT_EQ(boss->skeleton->color.a, 0) << "invisible until its entrance";
    ASSERT_TRUE(Announce(boss));
    EXPECT_FLOAT_EQ(boss->skeleton->color.a, 1);

    ASSERT_TRUE(Fight([&] { return Seen({"skill_1_1", "skill_1_2", "skill_1_4"}); }, 60 * 15));
    EXPECT_TRUE(played.count("skill_1_3_L") || played.count("skill_1_3_R"));
    int ring = 0;
    ASSERT_TRUE(Fight(
        [&] {
            // Counting comes before the stun test, so bullets present in the very frame the stun
            // begins are included.
            ring = std::max(ring, int(scene().FindObjectsOfType<STEnemyBullet>().size()));
            return boss->stunned();
        },
        60 * 10));
    EXPECT_GE(ring, boss->m_bulletAmount) << "a whole ring";
    EXPECT_FALSE(boss->m_leftHand->colliderOn()) << "a stunned golem's hands do not strike";
    EXPECT_FALSE(boss->m_rightHand->colliderOn());
    ASSERT_TRUE(Fight([&] { return !boss->stunned(); }, 60 * 6));

    Wound(boss, 0.45f);
    ASSERT_TRUE(Fight([&] { return played.count("skill_4") > 0; }, 60 * 40)) << "every third choice";
    EXPECT_TRUE(played.count("skill_3_ready") || played.count("skill_1_1"));
    Kill(boss, "giant-golem-dead");
}

TEST_F(BossesScenarioTest, ABossWithoutADeadAnimationToPlayFinishesItsDeathAtOnce) {
    // Two ways to have nothing to play: no name at all, and a name the skeleton does not know. The
    // boss is struck without being announced, so its death must not depend on the entrance either.
    for (const char* dead : {"", "no-such-animation"}) {
        SCOPED_TRACE(dead);
        auto* boss = Arena<STBossGoldhorn>("1-9-BossGoldhorn");
        ASSERT_NE(boss, nullptr);
        boss->deadAnimation = dead;
        Ref<GameObject> gone(&boss->gameObject());
        Strike(boss, int(boss->maxHP));
        // Two frames are far too few for a death animation, so the boss can be gone by now only if
        // nothing was waited for.
        Frames(2);
        EXPECT_FALSE(gone) << "no animation to wait for";
        ASSERT_TRUE(Fight([&] { return stars == 3; }, 60));
        // The frame after the call lets the old level go before the next pass loads the same one.
        Destroy(level);
        Frames(1);
        // Left at 3, the count would satisfy the next pass's wait before any star came in.
        stars = 0;
        keys.clear();
        // Arena subscribes again on each pass. With the old listeners still attached, every star
        // would count twice and the total could step past 3.
        subs.clear();
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
    }
}

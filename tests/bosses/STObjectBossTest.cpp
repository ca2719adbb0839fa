// The boss base on code-built bosses: the announcing zone, the start that waits for each boss's own
// entrance, the boss bar's reports, and the death: coin burst, the three stars and the dead key once per
// level however the bosses fall.
#include <string>
#include <vector>

#include "bosses/STObjectBoss.h"
#include "core/MainModel.h"
#include "enemies/EnemyFixture.h"
#include "hero/STPlayerStats.h"
#include "level_objects/STObjectCoinPhysics.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
// Counts the hooks the base calls, so a test can tell how often a boss entered or started.
// OnAppear ends nothing here: the entrance stays open until a test calls FinishEntrance, which
// leaves the length of each boss's entrance to the test.
class TestBoss : public STObjectBoss {
public:
    int appeared = 0, started = 0;
    void OnAppear() override { ++appeared; }
    void StartBoss() override { ++started; }
    // The base finishes the death while the object still exists. Destroying the object afterwards
    // lets the tests check what has to survive a boss, such as its coin burst, and how the other
    // bosses act once it is gone.
    void OnDeadFinish() override {
        STObjectBoss::OnDeadFinish();
        Destroy(&gameObject());
    }
    void FinishEntrance() { EntranceOver(); }
};
} // namespace

class STObjectBossTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        ComponentRegistry::Add<TestBoss, STObjectBoss>("TestBoss");
        // Stars and points add up in the level result and are compared with absolute values, so
        // each test needs a fresh one.
        MainModel::levelResult = std::make_shared<LevelResult>();
        hero = CreateObject("hero");
        hero->SetTag("Player");
        hero->AddComponent<STPlayerStats>();
        NewLevel();
        // A star raised without a position is stored at (-999, -999), so it fails the comparison
        // with the boss's place instead of reading through null.
        Listen(GameController::updatePointEvent, [this](int, GameController::Position at, int) {
            stars.push_back({Time::time(), at ? at->xy() : Vec2(-999, -999)});
        });
        Listen(GameController::triggerEvent,
               [this](const std::string& key, bool on, const GameController::ObjectRef& from) {
                   keys.push_back(key);
                   EXPECT_TRUE(on);
                   EXPECT_FALSE(from) << "the dead key goes out with no source";
                   keyTimes.push_back(Time::time());
               });
        Listen(GameController::updateBossHpEvent, [this](int max, int hp) { bar.push_back({max, hp}); });
    }
    template <class... A, class F> void Listen(Event<A...>& e, F&& f) {
        subs.push_back(e.Add(std::forward<F>(f)));
    }

    // A boss of `hp` hit points under the level, at `x`, with a coin burst child and a dead key.
    TestBoss* MakeBoss(const std::string& name, float hp, float x, const std::string& key) {
        // The level is inactive until Wake, so the hit points, key and coin burst set below are in
        // place before the boss's creation code runs.
        GameObject* g = CreateObject(name, level);
        g->transform().SetPosition(Vec3(x, 1, 0));
        GameObject* burst = CreateObject("coins", g);
        burst->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        burst->AddComponent<STObjectCoinPhysics>()->m_numberCoin = 0;
        // Inactive from the start, so a burst found active later was released by the death.
        burst->SetActive(false);
        auto* boss = g->AddComponent<TestBoss>();
        boss->maxHP = hp;
        boss->deadKeyTrigger = key;
        boss->m_coinPhysic = burst;
        return boss;
    }
    // Creation runs for every boss of the level at once, as when a level stands.
    void Wake() {
        level->SetActive(true);
        Step();
    }
    // Bosses made after this call go under the new level; an older level is left as it is.
    void NewLevel() {
        level = CreateObject("level");
        level->SetActive(false);
    }
    void Hit(STObjectBoss* boss, int damage) {
        SendMessage(boss->gameObject(), "OnHit", std::any(Record(damage, Vec2(-3, 1))));
    }

    GameObject* hero = nullptr;
    GameObject* level = nullptr;
    struct Star {
        double time;
        Vec2 at;
    };
    std::vector<Star> stars;
    std::vector<std::string> keys;
    std::vector<double> keyTimes;
    std::vector<std::pair<int, int>> bar;
    std::vector<Subscription> subs;
};

TEST_F(STObjectBossTest, TheZoneAnnouncesOnceAndOnlyToTheHero) {
    TestBoss* boss = MakeBoss("boss", 100, 5, "");
    Wake();
    GameObject* zone = CreateObject("zone");
    zone->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* range = zone->AddComponent<BossVisibleRange>();
    int appears = 0;
    Listen(GameController::bossAppearEvent, [&] { ++appears; });

    GameObject* monster = CreateObject("monster");
    monster->SetTag("monster");
    auto* monsterBox = monster->AddComponent<BoxCollider2D>();
    // The monster goes first: if it used up the zone, m_stop would be set and the hero's entry
    // below would announce nothing. Calling the callback directly needs no physics step.
    range->OnTriggerEnter2D(*monsterBox);
    EXPECT_EQ(appears, 0);
    EXPECT_FALSE(range->m_stop);

    auto* heroBox = hero->AddComponent<BoxCollider2D>();
    range->OnTriggerEnter2D(*heroBox);
    range->OnTriggerEnter2D(*heroBox);
    EXPECT_EQ(appears, 1);
    EXPECT_EQ(boss->appeared, 1);
    EXPECT_STREQ(boss->Phase(), "appearing");
}

TEST_F(STObjectBossTest, EachBossStartsOnceAndOnlyAfterItsOwnEntrance) {
    TestBoss* fast = MakeBoss("fast", 100, 5, "");
    TestBoss* slow = MakeBoss("slow", 100, 9, "");
    Wake();
    // The list includes the boss itself, so two bosses give 2. It shows that they know of each
    // other before one starts without the other.
    ASSERT_EQ(fast->sameBossesInLevel.size(), 2u);
    GameController::BossAppear();
    fast->FinishEntrance();
    EXPECT_EQ(fast->started, 1);
    EXPECT_EQ(slow->started, 0) << "its entrance is still running";
    GameController::BossReady();
    EXPECT_EQ(fast->started, 1) << "a second ready call starts nothing again";
    slow->FinishEntrance();
    EXPECT_EQ(slow->started, 1);
    EXPECT_EQ(fast->started, 1);
    EXPECT_STREQ(slow->Phase(), "fighting");
}

TEST_F(STObjectBossTest, WithoutAHeroTheReadyCallStartsNothing) {
    // The hero has to be gone before the boss is created, so that the boss never has one to find.
    Destroy(hero);
    Step();
    TestBoss* boss = MakeBoss("boss", 100, 5, "");
    Wake();
    boss->FinishEntrance();
    EXPECT_EQ(boss->started, 0);
}

TEST_F(STObjectBossTest, AnOverkillWithoutABarDiesOnceReleasesTheCoinsAndAwardsThreeStarsThenTheKey) {
    TestBoss* boss = MakeBoss("boss", 5, 4, "boss-dead");
    Wake();
    // Taken before the hit, because the boss is destroyed after its death and its pointer can't be
    // read then. The Ref would turn false if the burst went with its parent.
    Ref<GameObject> burst = boss->m_coinPhysic;
    // 8 damage on 5 hit points would leave -3, but the report stops at 0.
    Hit(boss, 8);
    EXPECT_EQ(bar, (std::vector<std::pair<int, int>>{{5, 0}}));
    Hit(boss, 8); // a hit on a dead boss still reports its 0
    EXPECT_EQ(bar.back(), (std::pair<int, int>{5, 0}));
    Step(2);
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->activeSelf()) << "released";
    EXPECT_EQ(burst->parent(), level) << "it stays behind when the boss goes";
    // The stars come 0.25 s apart, so the third follows the first by 0.5 s and 0.7 s leaves room
    // for the key as well.
    Seconds(0.7f);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_NEAR(stars[1].time - stars[0].time, 0.25, 0.02);
    EXPECT_NEAR(stars[2].time - stars[1].time, 0.25, 0.02);
    for (const Star& s : stars)
        EXPECT_EQ(s.at, Vec2(4, 1));
    // Each star adds its index and a comma, so an award given twice would make the string longer.
    EXPECT_EQ(MainModel::levelResult->collectedStars, "0,1,2,");
    EXPECT_EQ(keys, std::vector<std::string>{"boss-dead"});
    EXPECT_GE(keyTimes[0], stars[2].time);
}

TEST_F(STObjectBossTest, OnlyTheLastBossToFallAwardsTheStarsAndFiresItsKey) {
    struct Case {
        const char* name;
        bool sameFrame;      // both fall in one frame
        bool firstDestroyed; // the first is gone before the second falls
    };
    for (const Case& c : {Case{"apart", false, true}, Case{"together", true, false}}) {
        SCOPED_TRACE(c.name);
        stars.clear();
        keys.clear();
        // Without a new result the second case would end at 6 points instead of 3.
        MainModel::levelResult = std::make_shared<LevelResult>();
        NewLevel();
        TestBoss* first = MakeBoss("first", 10, 2, "first-key");
        TestBoss* second = MakeBoss("second", 10, 8, "second-key");
        Wake();
        Hit(first, 10);
        if (!c.sameFrame) {
            // Twice the length of the star run, so an empty list means the award was withheld and
            // not just late. The first boss is also destroyed in this time.
            Seconds(1);
            EXPECT_TRUE(stars.empty()) << "the other boss lives";
            EXPECT_TRUE(keys.empty());
        }
        // In the "together" case no frame passes between the two hits, so both bosses are at 0
        // before the next frame. If each then took itself for the last one, there would be 6 stars
        // and two keys.
        Hit(second, 10);
        Seconds(1);
        EXPECT_EQ(stars.size(), 3u);
        EXPECT_EQ(MainModel::levelResult->point, 3);
        EXPECT_EQ(keys.size(), 1u);
        // When both fall in one frame either key is accepted, as long as there is just one.
        if (c.firstDestroyed) {
            EXPECT_EQ(keys, std::vector<std::string>{"second-key"});
        }
    }
}

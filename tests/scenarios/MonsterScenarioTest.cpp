// The first monsters in shipped content: the skeleton and the staffens of the first level, and both kinds on
// a flat floor built here, with the real hero, on the fixed test clock.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigLoader.h"
#include "core/DailyMissionsManager.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterLoot.h"
#include "enemies/STMonsterSkeleton.h"
#include "enemies/STMonsterStaffens.h"
#include "hero/HeroFixture.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/app/Runner.h"
#include "platform/device/WallClock.h"
#include "platform/message/Message.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/random/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tweens.h"
#include "platform/util/DateFormat.h"

using namespace platform;

class MonsterScenarioTest : public HeroFixture {
protected:
    void TearDown() override {
        WallClock::ClearFake();
        HeroFixture::TearDown();
    }
    // The first level as the level view starts it, with its hero.
    void LoadFirstLevel() {
        GameController::Init();
        const GameObject* source = Templates::Get("level-1-0");
        ASSERT_NE(source, nullptr);
        level = Instantiate(*source);
        hero = level->FindChild("hero");
        ASSERT_NE(hero, nullptr);
        body = hero->GetComponent<Rigidbody2D>();
        stats = hero->GetComponent<STPlayerStats>();
        ASSERT_TRUE(body && stats);
    }
    template <class T> T* First() { return Scene::Get().FindObjectOfType<T>(); }

    // A flat floor 60 m wide whose top is at y = 0, the training level's hero far to the left, and one
    // monster from its template at `x`.
    template <class T> T* OnFlatFloor(const char* kind, float x, float scaleX = 1) {
        LoadTraining();
        GameObject* floor = CreateObject("floor", level);
        floor->transform().SetPosition(Vec3(0, -50, 0));
        floor->AddComponent<BoxCollider2D>()->SetSize(Vec2(200, 100));
        Place(Vec2(-80, 1));
        InstantiateOptions options;
        options.parent = level;
        options.worldPosition = Vec3(x, 0, 0);
        GameObject* m = Instantiate(*Templates::Get(kind), options);
        m->transform().SetLocalScale(Vec3(scaleX, 1, 1));
        return m->GetComponent<T>();
    }
    // Today's missions as a player left them, with a skeleton kill mission in slot 2, counted by the level.
    void KillSkeletonMissionToday() {
        WallClock::SetFake(1709251200, 0);
        GameObject* config = CreateObject("config");
        ASSERT_TRUE(config->AddComponent<ConfigLoader>()->LoadFromFolder(SourceContentDir()));
        KvStore& store = Storage::Current();
        store.SetString("last-launch-time", DateFormat::FormatDateTime(WallClock::LocalNow()));
        const char* types[] = {"Login", "Coins", "KillSkeleton", "CompleteAll"};
        for (int i = 0; i < 4; ++i) {
            store.SetString("daily-mission-type-" + std::to_string(i), types[i]);
            store.SetInt("daily-mission-progress-" + std::to_string(i), 0);
            store.SetInt("daily-mission-claimed-" + std::to_string(i), 0);
        }
        DailyMissionsManager::Subcribe();
    }
    std::shared_ptr<DamageDealerInfo> HeroHit(int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        info->attacker = &hero->transform();
        return info;
    }
};

TEST_F(MonsterScenarioTest, OnTheFirstLevelTheSkeletonTurnsAtTheFinishAndTheStaffensAtItsLedges) {
    LoadFirstLevel();
    auto* skeleton = First<STMonsterSkeleton>();
    auto* staffens = First<STMonsterStaffens>();
    ASSERT_TRUE(skeleton && staffens);
    EXPECT_EQ(skeleton->gameObject().name(), "skeleton") << "kill counting reads the name";
    EXPECT_EQ(staffens->gameObject().name(), "staffens");
    EXPECT_EQ(staffens->direction(), -1) << "placed facing left, it starts walking left";
    const float ledgeTop = level->FindChild("ledge")->transform().position().y + 0.3f;
    float skMin = 1e9f, skMax = -1e9f, stMin = 1e9f, stMax = -1e9f, stLowest = 1e9f;
    int staffensTurns = 0, last = staffens->direction();
    for (int i = 0; i < 60 * 20; ++i) {
        Frame();
        const Vec3 a = skeleton->transform().position(), b = staffens->transform().position();
        skMin = std::min(skMin, a.x), skMax = std::max(skMax, a.x);
        stMin = std::min(stMin, b.x), stMax = std::max(stMax, b.x), stLowest = std::min(stLowest, b.y);
        if (staffens->direction() != last)
            ++staffensTurns, last = staffens->direction();
    }
    EXPECT_LT(skMax, 29.3f) << "the finish post is a wall to it";
    EXPECT_GT(skMax - skMin, 8) << "it walks the floor";
    EXPECT_GE(staffensTurns, 2);
    EXPECT_GT(stMin, 18) << "it turns at the ledge instead of falling";
    EXPECT_LT(stMax, 24);
    EXPECT_GT(stLowest, ledgeTop - 0.05f);

    // Scripted runs follow the fight in the state summary.
    const nlohmann::json live = Runner::StateSummary()["monsters"];
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]["name"], "skeleton");
    EXPECT_FLOAT_EQ(live[0]["x"].get<float>(), skeleton->transform().position().x);
    EXPECT_EQ(live[1]["hp"], staffens->currentHP());
}

TEST_F(MonsterScenarioTest, ALobLandsOnTheTargetTheArcWasAimedAt) {
    struct Case {
        const char* kind;
        float heroX;     // where the hero stands
        float expectedX; // where the throw must land
    };
    // The skeleton throws at the hero's feet (3 m beyond a hero closer than 3 m); the staffens lands 6 m
    // ahead of itself wherever the hero is.
    const Case cases[] = {{"skeleton", 7, 7}, {"skeleton", 1, 4}, {"staffens", 2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " with the hero at " + std::to_string(c.heroX));
        auto* m = OnFlatFloor<STMonsterLobber>(c.kind, 0);
        ASSERT_NE(m, nullptr);
        m->m_moveSpeed = 0; // stands still, so the target stays put
        Frames(30);
        Place(Vec2(c.heroX, 0.2f));
        m->PlayerInRange(nullptr);
        std::optional<Vec2> landed;
        Ref<STEnemyBullet> flying;
        bool thrown = false;
        Vec2 lastSeen;
        for (int i = 0; i < 60 * 6 && !landed; ++i) {
            // The hero waits for the throw, then steps aside so that the floor, not he, stops it.
            Place(thrown ? Vec2(-80, 1) : Vec2(c.heroX, 0.2f));
            Frame();
            if (!thrown)
                if (auto* b = scene().FindObjectOfType<STEnemyBullet>(); b && b->started())
                    flying = b, thrown = true;
            if (STEnemyBullet* b = flying.Get())
                lastSeen = b->transform().position().xy();
            else if (thrown)
                landed = lastSeen;
        }
        ASSERT_TRUE(landed.has_value()) << "nothing was thrown or it never landed";
        EXPECT_NEAR(landed->x, c.expectedX, 0.35f);
        EXPECT_NEAR(landed->y, 0, 0.25f);
        Destroy(level);
        Step();
    }
}

TEST_F(MonsterScenarioTest, AHeroKillShowsTheBarKnocksBackSendsTheKeyOnceAndDropsCoins) {
    // The drops fly at random: a fixed seed lands them in the same places on every run.
    Random::Seed(2);
    LoadFirstLevel();
    KillSkeletonMissionToday();
    auto* skeleton = First<STMonsterSkeleton>();
    ASSERT_NE(skeleton, nullptr);
    skeleton->deadKeyTrigger = "skeleton-down";
    const std::vector<STMonsterLoot*> placed = scene().FindObjectsOfType<STMonsterLoot>();
    std::vector<std::string> keys;
    std::vector<std::string> dead;
    Listen(GameController::triggerEvent,
           [&](const std::string& k, bool, const Ref<GameObject>&) { keys.push_back(k); });
    Listen(GameController::monsterDeadEvent, [&](const Ref<GameObject>& g) { dead.push_back(g->name()); });
    Frames(30);
    // The hero stands to the skeleton's right: the hit throws it up and to the left.
    Place(skeleton->transform().position().xy() + Vec2(1.5f, 0.5f));
    SendMessage(skeleton->gameObject(), "OnHit", std::any(HeroHit(25)));
    const Vec2 v = skeleton->myRigidbody->velocity();
    EXPECT_LT(v.x, 0);
    EXPECT_GT(v.y, 0);
    EXPECT_NEAR(v.y, 420 * 0.70710678f / skeleton->myRigidbody->mass(), 0.05f);
    GameObject* bar = skeleton->HealthBarGroup();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeSelf());
    const float red = skeleton->healthProgress->size.x;
    const float white = bar->FindChild("hp-progress-white")->GetComponent<SpriteRenderer>()->size.x;
    EXPECT_LT(red, white) << "the lost part shows white behind the red";

    for (int i = 0; i < 3; ++i)
        SendMessage(skeleton->gameObject(), "OnHit", std::any(HeroHit(25)));
    EXPECT_FLOAT_EQ(skeleton->healthProgress->size.x, 0);
    EXPECT_EQ(keys, std::vector<std::string>{"skeleton-down"});
    EXPECT_EQ(dead, std::vector<std::string>{"skeleton"});
    EXPECT_EQ(MainModel::levelResult->monsterKilled, 1);
    ASSERT_NE(DailyMissionsManager::GetMission(2), nullptr);
    EXPECT_EQ(DailyMissionsManager::GetMission(2)->progress, 1) << "the kill mission counts it";
    EXPECT_EQ(skeleton->skeleton->CurrentAnimationName(0), "dead");
    EXPECT_FALSE(skeleton->m_body->activeSelf()) << "its touch no longer hurts";
    const nlohmann::json summary = Runner::StateSummary(); // kept: the loop walks a part of it
    for (const nlohmann::json& m : summary["monsters"])
        EXPECT_NE(m["name"], "skeleton") << "the dead are not listed as live";

    Ref<GameObject> gone(&skeleton->gameObject());
    Place(Vec2(-6, -2.9f)); // out of the coins' way
    Frames(90);
    EXPECT_FALSE(gone) << "it goes when its death has played";
    std::vector<STMonsterLoot*> coins;
    for (STMonsterLoot* c : scene().FindObjectsOfType<STMonsterLoot>())
        if (std::find(placed.begin(), placed.end(), c) == placed.end())
            coins.push_back(c);
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_EQ(&coins[0]->gameObject().parent()->root(), level) << "drops go with the level";
    const int before = MainModel::gameInfo->levelCoin;
    Place(coins[0]->transform().position().xy() + Vec2(0, -0.3f));
    Frames(5);
    EXPECT_GT(MainModel::gameInfo->levelCoin, before);
}

TEST_F(MonsterScenarioTest, AMonsterDestroyedInTheMiddleOfItsAttackLeavesNothingRunning) {
    auto* m = OnFlatFloor<STMonsterStaffens>("staffens", 0);
    Frames(5);
    const size_t routines = Routines::RunningCount();
    const int tweens = Tweens::ActiveCount();
    SendMessage(m->gameObject(), "OnHit", std::any(HeroHit(1))); // a hit reaction and a bar tween
    m->FollowPlayer();
    m->Attack();
    ASSERT_EQ(m->bodyState, STObjectInteractive::State::Attacking);
    Frames(10); // in the wind-up, before the throw
    SkeletonAnimation* anim = m->skeleton.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_GT(anim->onEvent.SubscriberCount(), 0u);
    Destroy(&m->gameObject());
    Frames(60 * 2);
    EXPECT_EQ(Routines::RunningCount(), routines);
    EXPECT_LE(Tweens::ActiveCount(), tweens);
    EXPECT_EQ(scene().FindObjectOfType<STEnemyBullet>(), nullptr) << "no throw after it is gone";
}

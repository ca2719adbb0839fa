// The hero's hit-point hub: the order of its events, the clamp to a maximum computed at each use, dropped
// hits; and the two contact-damage components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "hero/HeroRegistration.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STObjectDealDamageOverTime.h"
#include "level/LevelPlayHooks.h"
#include "platform/app/EngineRegistration.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

// Writes the hub's three events into one shared log, so a test can compare their order across
// events and not just their values. Hit points start at 200.
class STGameControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The maximum comes from defaultHP plus extraHP, so both are set before Init fills the hit
        // points from them.
        RemoteConfig::defaultHP = 200;
        MainModel::extraHP = 0;
        STGameController::InstallHooks();
        STGameController::Init();
        subs.push_back(STGameController::updatePlayerImmunityEvent.Add([this](bool a, bool h) {
            log.push_back(std::string("immunity ") + (a ? "on" : "off") + (h ? " hit" : ""));
        }));
        subs.push_back(STGameController::updatePlayerHpEvent.Add(
            [this](int a, int b) { log.push_back("hp " + std::to_string(a) + "->" + std::to_string(b)); }));
        subs.push_back(
            STGameController::hitPlayerEvent.Add([this](const std::shared_ptr<DamageDealerInfo>& i) {
                log.push_back("hit " + std::to_string(i->damage));
            }));
    }
    void TearDown() override {
        // The handlers capture this fixture and write to its log, so they are dropped before
        // anything else is taken down.
        subs.clear();
        MainModel::extraHP = 0;
        EngineFixture::TearDown();
    }
    // The attacker stays unset: the hub takes a hit without one.
    static std::shared_ptr<DamageDealerInfo> Record(int damage) {
        auto info = std::make_shared<DamageDealerInfo>();
        info->damage = damage;
        return info;
    }
    std::vector<std::string> log;
    std::vector<Subscription> subs;
};

TEST_F(STGameControllerTest, AHitRaisesImmunityThenHitPointsThenTheHitAndASecondHitIsDropped) {
    // This hit switches immunity on itself, and that is what drops the next one: no event and no
    // loss of hit points.
    STGameController::HitPlayer(Record(30));
    STGameController::HitPlayer(Record(30)); // same frame: immune
    EXPECT_EQ(log, (std::vector<std::string>{"immunity on hit", "hp 200->170", "hit 30"}));
    EXPECT_EQ(STGameModel::hp(), 170);

    // A fatal hit leaves 0, reports it before the hit event, and nothing lands on a dead hero.
    log.clear();
    // Immunity is lifted by hand, or the next hit would be dropped like the second one above.
    STGameController::UpdatePlayerImmunity(false, false);
    // 170 - 500 is held at 0, while the hit event still carries the full 500.
    STGameController::HitPlayer(Record(500));
    EXPECT_EQ(log, (std::vector<std::string>{"immunity off", "immunity on hit", "hp 170->0", "hit 500"}));
    log.clear();
    // With immunity off again, only the hero's 0 hit points can be the reason the last hit is
    // refused.
    STGameController::UpdatePlayerImmunity(false, false);
    STGameController::HitPlayer(Record(10));
    EXPECT_EQ(log, (std::vector<std::string>{"immunity off"}));
    EXPECT_EQ(STGameModel::hp(), 0);
}

TEST_F(STGameControllerTest, HitPointChangesClampToTheMaximumAndAreSilentOnlyForALossAtZero) {
    struct Case {
        int start;
        int change;
        int after;
        // Whether the event is raised. It stays silent only when the start is 0 and the change is
        // 0 or less; a change that ends on the same value is still reported.
        bool raised;
    };
    const Case cases[] = {
        {200, 20, 200, true},                         // a heal at full hit points still raises (equal values)
        {100, 0, 100, true},                          // no change above 0 raises too
        {0, 0, 0, false},                             // nothing at 0
        {0, -5, 0, false},         {0, 20, 20, true}, // a heal from 0
        {50, -80, 0, true},                           // never below 0
        {150, 1000000, 200, true},
    };
    for (const Case& c : cases) {
        // Written straight to the field, so the starting value is set without passing through the
        // hub's clamp or its event.
        STGameModel::m_hp = c.start;
        log.clear();
        STGameController::UpdatePlayerHp(c.change);
        EXPECT_EQ(STGameModel::hp(), c.after) << c.start << " + " << c.change;
        EXPECT_EQ(!log.empty(), c.raised) << c.start << " + " << c.change;
        if (c.raised) {
            // The event reports the clamped result, not the requested one: 150 + 1000000 reads "hp
            // 150->200".
            EXPECT_EQ(log.back(), "hp " + std::to_string(c.start) + "->" + std::to_string(c.after));
        }
    }
}

TEST_F(STGameControllerTest, TheMaximumFollowsTheBoughtBonusAtOnceWithoutChangingTheHitPoints) {
    MainModel::extraHP = 30;
    EXPECT_EQ(STGameModel::hp(), 200) << "a new bonus raises the bound, not the hit points";
    // The bound is now 200 + 30, so 200 + 100 stops at 230.
    STGameController::UpdatePlayerHp(100);
    EXPECT_EQ(STGameModel::hp(), 230);
    MainModel::extraHP = 0;
    EXPECT_EQ(STGameModel::hp(), 230) << "a lower bound waits for the next change";
    // A change of 0 still runs the clamp, which brings 230 down to the present maximum of 200.
    STGameController::UpdatePlayerHp(0);
    EXPECT_EQ(STGameModel::hp(), 200);
}

TEST_F(STGameControllerTest, TheLevelRulesReachTheHubThroughTheirSeams) {
    // A low value makes the refill by Init visible. The calls below go through HeroHooks, which
    // InstallHooks in SetUp connected to the hub.
    STGameModel::m_hp = 10;
    HeroHooks::Init();
    EXPECT_EQ(STGameModel::hp(), 200);
    EXPECT_FALSE(STGameModel::immunity);
    HeroHooks::UpdatePlayerImmunity(true, false);
    EXPECT_TRUE(STGameModel::immunity);
    std::vector<int> seen;
    // The handler holds a reference to seen; the subscription is declared after it and so is
    // destroyed first.
    Subscription s = HeroHooks::SubscribePlayerHp([&](int, int now) { seen.push_back(now); });
    STGameModel::m_hp = 5;
    // 5 + 1000 is clamped before it is reported, so the subscriber sees 200, and sees it once.
    HeroHooks::UpdatePlayerHp(1000);
    EXPECT_EQ(seen, std::vector<int>{200});
}

// Contact damage: a player body touching a damaging box.
class ContactDamageTest : public STGameControllerTest {
protected:
    void SetUp() override {
        STGameControllerTest::SetUp();
        RegisterEngineComponents();
        RegisterHeroComponents();
    }
    // Builds the least a damaging box needs to hurt: the Player tag, a body and a box. Gravity is
    // off so that the body stays in contact instead of falling out of it.
    GameObject* PlayerAt(Vec2 p) {
        GameObject* g = CreateObject("player");
        g->SetTag("Player");
        g->transform().SetPosition(Vec3(p.x, p.y, 0));
        auto* body = g->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        g->AddComponent<BoxCollider2D>();
        return g;
    }
    template <class T> T* Damager(bool trigger) {
        GameObject* g = CreateObject("spikes");
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(trigger);
        return g->AddComponent<T>();
    }
};

TEST_F(ContactDamageTest, OneContactIsOneHitAttemptWithTheComponentsOwnRecord) {
    // Damage set before the component's own creation step keeps its record.
    GameObject* g = CreateObject("thorns");
    // While the object is inactive the component's creation step waits, so the damage can be set
    // first. Activating it then has to keep that same record and fill in the attacker.
    g->SetActive(false);
    g->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* thorns = g->AddComponent<STObjectDealDamage>();
    thorns->UpdateDamage(25);
    const std::shared_ptr<DamageDealerInfo> record = thorns->m_infor;
    g->SetActive(true);
    ASSERT_EQ(thorns->m_infor, record);
    EXPECT_EQ(record->attacker.Get(), &g->transform());

    // It overlaps the thorns with a body and a box just as a player would; only the tag is
    // missing.
    GameObject* other = CreateObject("crate");
    other->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    other->AddComponent<BoxCollider2D>();
    Step(2);
    EXPECT_EQ(STGameModel::hp(), 200) << "only objects tagged Player are hurt";

    PlayerAt(Vec2(0, 0));
    Step(3);
    EXPECT_EQ(STGameModel::hp(), 175);
    EXPECT_EQ(log, (std::vector<std::string>{"immunity on hit", "hp 200->175", "hit 25"}));
    // Immunity would hide a repeated hit, so it is lifted before the further frames in contact.
    STGameController::UpdatePlayerImmunity(false, false);
    Step(10);
    EXPECT_EQ(STGameModel::hp(), 175) << "staying in contact is not a new hit";
}

TEST_F(ContactDamageTest, OverTimeDamageSpendsItsPeriodEvenOnAnImmuneHero) {
    auto* lava = Damager<STObjectDealDamageOverTime>(true);
    lava->UpdateDamage(5, 0.5f);
    PlayerAt(Vec2(0, 0));
    std::vector<double> hits;
    // The hit event comes last, after immunity has gone on, so lifting it here leaves the hero
    // open to the next attempt.
    subs.push_back(STGameController::hitPlayerEvent.Add([&](const std::shared_ptr<DamageDealerInfo>&) {
        hits.push_back(Time::time());
        STGameController::UpdatePlayerImmunity(false, false); // a hero that never stays immune
    }));
    // 130 frames are about 2.17 s: hits near 0, 0.5, 1, 1.5 and 2 s make five, and four are
    // accepted because each may come a little late.
    Step(130, 1.f / 60.f); // a little over 2 s
    ASSERT_GE(hits.size(), 4u);
    EXPECT_LE(hits.size(), 5u);
    // One attempt per period: never sooner, and no later than the frame and step that follow it.
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], 0.5 - 1e-4);
        // Two frames of lateness allow a gap of up to about 0.533 s; the small extra term absorbs
        // rounding in the summed time.
        EXPECT_LE(hits[i] - hits[i - 1], 0.5 + 2.0 / 60 + 1e-4);
    }

    // Immune for a while: the attempts still happen and are dropped, so the next hit lands on the period.
    const size_t before = hits.size();
    // Removes the handler added above, the last in the list, and leaves the three from SetUp.
    subs.pop_back();
    STGameController::UpdatePlayerImmunity(true, false);
    // Remembered rather than written as a number, since four or five hits of 5 leave 180 or 175.
    const int hp = STGameModel::hp();
    Step(45);
    EXPECT_EQ(STGameModel::hp(), hp);
    EXPECT_EQ(hits.size(), before);
}

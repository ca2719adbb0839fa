/*
 * Checks helpers that boss fights are built from: a row of damaging pieces, a beam stretched
 * between two objects, and a minion that hands its damage to its boss. Each test builds its
 * objects in code, calls Init or sends a hit, and then lets game time run to look at the state in
 * between and at the end. Objects that destroy themselves are watched through a Ref.
 */
#include <cmath>
#include <vector>

#include "enemies/BodyBoundingBox.h"
#include "enemies/EnemyFixture.h"
#include "enemies/STMonsterScarecrow.h"
#include "enemies/STObjectDealDamageTrail.h"
#include "enemies/STObjectDealDamageTrailChild.h"
#include "enemies/STObjectMagicLine.h"
#include "hero/STGameController.h"
#include "hero/STGameModel.h"
#include "platform/template/Templates.h"

using namespace platform;

class BossSupportTest : public EnemyFixture {};

TEST_F(BossSupportTest, ATrailLaysItsPiecesAwayFromTheAnchorAndStrikesThemAllWithinAFewTenths) {
    GameObject* piece = scene().CreateTemplateObject("trail-piece");
    piece->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    piece->AddComponent<STObjectDealDamageTrailChild>();
    // Init creates the pieces from the template name held in m_effect, so the template has to be
    // registered before the call.
    Templates::Register("trail-piece", piece);
    GameObject* g = CreateObject("trail");
    GameObject* anchor = CreateObject("anchor", g);
    auto* trail = g->AddComponent<STObjectDealDamageTrail>();
    trail->m_right = &anchor->transform();
    trail->m_effect = AssetRef{"trail-piece"};
    auto record = Record(25, Vec2(0, 0), false);
    // Ten pieces in direction -1. They become children of the anchor at a spacing of 1, so their
    // local x runs from -1 to -10.
    trail->Init(LayerMask{}, record, 10, -1);
    ASSERT_EQ(anchor->childCount(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(anchor->child(i)->transform().localPosition().x, -float(i + 1));
        auto* child = anchor->child(i)->GetComponent<STObjectDealDamageTrailChild>();
        EXPECT_EQ(child->record()->damage, 25);
        EXPECT_EQ(child->record()->attacker.Get(), &anchor->child(i)->transform())
            << "each piece is its own attacker";
    }
    Seconds(0.42f);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(anchor->child(i)->activeSelf()) << i;
        EXPECT_FALSE(anchor->child(i)->GetComponent<Collider2D>()->enabled()) << "struck and harmless again";
    }
    Ref<GameObject> alive(g);
    // Together with the 0.42 s above this makes 3.12 s, just past the 3 s the trail lives.
    Seconds(2.7f);
    EXPECT_FALSE(alive) << "the trail goes 3 s after it was laid";
}

TEST_F(BossSupportTest, ATetherGrowsToItsMonsterFollowsItsStartAndWithdrawsOnlyWhenThatMonsterDies) {
    GameObject* start = CreateObject("start");
    GameObject* minion = CreateObject("minion");
    minion->transform().SetPosition(Vec3(3, 4, 0));
    GameObject* other = CreateObject("other");
    GameObject* g = CreateObject("beam");
    // Init stretches only x. The 0.4 in y is there to show that the thickness survives the growth.
    g->transform().SetLocalScale(Vec3(1, 0.4f, 1));
    auto* beam = g->AddComponent<STObjectMagicLine>();
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 0) << "invisible until it is cast";
    beam->Init(&start->transform(), &minion->transform());
    // The distance from (0, 0) to (3, 4) is 5, and the expected scale is 2 * 5 - 1 = 9. The angle
    // is that of the same line, atan(4 / 3) = 53.13 degrees.
    EXPECT_FLOAT_EQ(beam->targetScaleX(), 9);
    EXPECT_NEAR(g->transform().eulerAngles().z, 53.13f, 0.01f);
    Seconds(1.05f);
    EXPECT_NEAR(g->transform().localScale().x, 9, 1e-3f);
    EXPECT_FLOAT_EQ(g->transform().localScale().y, 0.4f);

    // Seen from (-2, 1) the minion would lie at about 31 degrees. The angle stays at 53.13, so the
    // beam moves with its start but keeps the direction it got in Init.
    start->transform().SetPosition(Vec3(-2, 1, 0));
    Step();
    EXPECT_EQ(g->transform().position().xy(), Vec2(-2, 1));
    EXPECT_NEAR(g->transform().eulerAngles().z, 53.13f, 0.01f) << "carried along, not re-aimed";

    std::vector<GameObject*> destroyed;
    Subscription s = GameController::objectDestroyedEvent.Add(
        [&](const Ref<GameObject>& o) { destroyed.push_back(o.Get()); });
    GameController::MonsterDead(Ref<GameObject>(other));
    // This is as long as the whole withdrawal takes further down, so a beam that wrongly reacted
    // would be gone by now.
    Seconds(0.6f);
    EXPECT_NEAR(g->transform().localScale().x, 9, 1e-3f) << "another monster's death changes nothing";
    Ref<GameObject> alive(g);
    GameController::MonsterDead(Ref<GameObject>(minion));
    Seconds(0.3f);
    EXPECT_LT(g->transform().localScale().x, 9);
    Seconds(0.3f);
    // The beam has to report its own destruction through the event, exactly once.
    EXPECT_EQ(destroyed, std::vector<GameObject*>{g});
    EXPECT_FALSE(alive);
}

TEST_F(BossSupportTest, ATetherShorterThanHalfAMetreIsNotMirrored) {
    GameObject* start = CreateObject("start");
    GameObject* near = CreateObject("near");
    near->transform().SetPosition(Vec3(0.2f, 0, 0));
    auto* beam = CreateObject("beam")->AddComponent<STObjectMagicLine>();
    beam->Init(&start->transform(), &near->transform());
    // With the distance 0.2 the rule gives 2 * 0.2 - 1 = -0.6. A negative scale would flip the
    // beam, so it is held at 0.
    EXPECT_FLOAT_EQ(beam->targetScaleX(), 0);
}

TEST_F(BossSupportTest, AMinionPassesItsHitsToItsBossCappedAtWhatItHadLeft) {
    GameObject* bossSource = nullptr;
    MakeTemplate<STObjectInteractive>(bossSource, false);
    auto* boss = Spawn<STObjectInteractive>(*bossSource, Vec2(10, 0));
    boss->maxHP = 1000;
    GameObject* minionSource = nullptr;
    MakeTemplate<STMonsterScarecrow>(minionSource, false)->maxHP = 25;
    auto* minion = Spawn<STMonsterScarecrow>(*minionSource);
    minion->Boss = boss;
    std::vector<int> numbers;
    Subscription s =
        GameController::showDamageEvent.Add([&](const std::shared_ptr<DamageDealerInfo>& info,
                                                const Ref<GameObject>&) { numbers.push_back(info->damage); });

    // The hit of 40 meets a minion with 25 left, so min(40, 25) = 25 goes on to the boss, with the
    // minion as the attacker instead of the one who struck it.
    SendMessage(minion->gameObject(), "OnHit", std::any(Record(40, Vec2(2, 0))));
    EXPECT_FLOAT_EQ(boss->currentHP(), 75) << "the boss takes only the minion's 25";
    EXPECT_EQ(boss->AttackerCache()->attacker.Get(), &minion->transform());
    EXPECT_TRUE(minion->isDead());
    // A single entry also shows that the damage passed on raises no number over the boss.
    EXPECT_EQ(numbers, std::vector<int>{40}) << "the minion shows the hit it took";
    SendMessage(minion->gameObject(), "OnHit", std::any(Record(40, Vec2(2, 0))));
    EXPECT_FLOAT_EQ(boss->currentHP(), 75) << "a minion at 0 passes on nothing";
}

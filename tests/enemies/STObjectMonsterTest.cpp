/*
 * Checks what a monster adds to a plain hittable object: death, damage number and camera events,
 * dropped items, a range trigger, a body part that forwards hits, and pausing. Most tests
 * subscribe to GameController events or look at the level object, send "OnHit" messages and check
 * the result without stepping, because the effects happen inside the message call. The monster is
 * created under a level object, and its drops appear there as its siblings.
 */
#include <cmath>
#include <string>
#include <vector>

#include "enemies/EnemyFixture.h"
#include "enemies/STMonsterActiveRange.h"
#include "enemies/STMonsterBody.h"
#include "enemies/STObjectMonster.h"
#include "platform/template/Templates.h"

using namespace platform;

class STObjectMonsterTest : public EnemyFixture {
protected:
    // Creates a monster with 50 hit points and a bar under a new level object. The drop names
    // become references that are looked up only at death, so a name with no template can be
    // listed.
    STObjectMonster* Make(std::vector<std::string> drops = {}) {
        GameObject* source = nullptr;
        STObjectMonster* m = MakeTemplate<STObjectMonster>(source, true);
        m->maxHP = 50;
        for (auto& d : drops)
            m->deadDropItems.push_back(AssetRef{d});
        level = CreateObject("level");
        InstantiateOptions options;
        options.parent = level;
        GameObject* g = Instantiate(*source, options);
        return g->GetComponent<STObjectMonster>();
    }
    // Set by Make and null before it, so a test has to call Make before reading the drops.
    GameObject* level = nullptr;
};

TEST_F(STObjectMonsterTest, ADeathRaisesTheMonsterDeadEventOnceAndEveryHitShowsItsNumber) {
    STObjectMonster* m = Make();
    std::vector<GameObject*> dead;
    int numbers = 0, shakes = 0;
    Subscription a =
        GameController::monsterDeadEvent.Add([&](const Ref<GameObject>& g) { dead.push_back(g.Get()); });
    Subscription b = GameController::showDamageEvent.Add(
        [&](const std::shared_ptr<DamageDealerInfo>&, const Ref<GameObject>& g) {
            EXPECT_EQ(g.Get(), &m->gameObject());
            ++numbers;
        });
    Subscription c = GameController::shakeCameraEvent.Add([&] { ++shakes; });

    SendMessage(m->gameObject(), "OnHit", std::any(Record(20, Vec2(2, 0))));
    EXPECT_EQ(shakes, 0) << "only a kill shakes";
    // 30 hit points are left after the first hit, so this one kills. Its attacker lacks the
    // "Player" tag, and its record stays cached as the killing one.
    SendMessage(m->gameObject(), "OnHit", std::any(Record(40, Vec2(2, 0), /*hero*/ false)));
    EXPECT_EQ(dead, std::vector<GameObject*>{&m->gameObject()});
    EXPECT_EQ(shakes, 0) << "a kill by something other than the hero does not shake";
    // These hits do come from the hero, yet they do not shake: the check looks at the cached
    // killing record, not at the new hit.
    SendMessage(m->gameObject(), "OnHit", std::any(Record(5, Vec2(2, 0))));
    SendMessage(m->gameObject(), "OnHit", std::any(Record(5, Vec2(2, 0))));
    EXPECT_EQ(dead.size(), 1u) << "hits on the dead change nothing";
    EXPECT_EQ(numbers, 4) << "but each one still shows its number";
    EXPECT_EQ(shakes, 0) << "the cached record is the killing one, not from the hero";
}

TEST_F(STObjectMonsterTest, TheHerosKillShakesAndEveryLaterHeroHitShakesAgain) {
    STObjectMonster* m = Make();
    int shakes = 0;
    Subscription c = GameController::shakeCameraEvent.Add([&] { ++shakes; });
    SendMessage(m->gameObject(), "OnHit", std::any(Record(80, Vec2(2, 0))));
    // The first hit of 80 already killed it. The cached killer is the hero, so this hit on the
    // dead monster shakes the camera a second time.
    SendMessage(m->gameObject(), "OnHit", std::any(Record(1, Vec2(2, 0))));
    EXPECT_EQ(shakes, 2);
}

TEST_F(STObjectMonsterTest, DropsComeOutInListOrderUnderTheLevelWithARandomSideways) {
    for (const char* name : {"drop-a", "drop-b", "drop-c"}) {
        GameObject* t = scene().CreateTemplateObject(name);
        // No gravity, so a drop's velocity is just what its impulse gave it.
        t->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        Templates::Register(name, t);
    }
    // "drop-missing" has no registered template. It must be skipped without stopping the list, so
    // "drop-c" still comes out after "drop-b".
    STObjectMonster* m = Make({"drop-a", "drop-b", "drop-missing", "drop-c"});
    SendMessage(m->gameObject(), "OnHit", std::any(Record(100, Vec2(2, 0))));
    std::vector<std::string> names;
    for (GameObject* g : level->children()) {
        // The dead monster is still a child of the level at this point and is not a drop.
        if (g == &m->gameObject())
            continue;
        names.push_back(g->name());
        const Vec2 v = g->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_FLOAT_EQ(v.y, STObjectMonster::DROP_IMPULSE_Y);
        // The sideways speed is drawn from the whole numbers -8 to 7; a fractional draw would
        // differ from its floor.
        EXPECT_EQ(v.x, std::floor(v.x)) << "a whole number";
        EXPECT_GE(v.x, -8);
        EXPECT_LE(v.x, 7);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"drop-a", "drop-b", "drop-c"}));
}

TEST_F(STObjectMonsterTest, TheRangeTriggerHearsOnlyTheHerosBody) {
    struct Receiver : STObjectMonster {
        int in = 0, out = 0;
        void PlayerInRange(const Ref<Collider2D>&) override { ++in; }
        void PlayerOutRange(const Ref<Collider2D>&) override { ++out; }
    };
    ComponentRegistry::Add<Receiver, STObjectMonster>("RangeReceiver");
    GameObject* monster = CreateObject("monster");
    auto* r = monster->AddComponent<Receiver>();
    GameObject* range = CreateObject("range", monster);
    // The trigger sits on a child and reports to the receiver on its parent. Its enter and exit
    // handlers are called directly below, so no physics contact is needed.
    auto* trigger = range->AddComponent<STMonsterActiveRange>();

    struct Case {
        const char* what;
        const char* tag;
        float offsetY;
        int expected;
    };
    // The first two rows share the "Player" tag and differ only in the collider's offset: 0.65
    // counts as the body and 0.1 as the feet. The third has the body's offset but the wrong tag.
    const Case cases[] = {{"the hero's body", "Player", 0.65f, 1},
                          {"the hero's feet", "Player", 0.1f, 0},
                          {"something else", "Untagged", 0.65f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same receiver serves all the cases, so its counts start again from 0 for each.
        r->in = r->out = 0;
        GameObject* other = CreateObject("other");
        other->SetTag(c.tag);
        auto* box = other->AddComponent<BoxCollider2D>();
        box->SetOffset(Vec2(0, c.offsetY));
        trigger->OnTriggerEnter2D(*box);
        trigger->OnTriggerExit2D(*box);
        EXPECT_EQ(r->in, c.expected);
        EXPECT_EQ(r->out, c.expected);
    }
}

TEST_F(STObjectMonsterTest, AHitOnTheBodyChildReachesTheMonster) {
    STObjectMonster* m = Make();
    GameObject* body = CreateObject("body", &m->gameObject());
    body->AddComponent<STMonsterBody>();
    // The result 1 means one receiver on the body child took the message. The monster loses 10 of
    // its 50 once, so the hit is not applied twice on its way up.
    EXPECT_EQ(SendMessage(*body, "OnHit", std::any(Record(10, Vec2(2, 0)))), 1);
    EXPECT_FLOAT_EQ(m->currentHP(), 40);
}

TEST_F(STObjectMonsterTest, APausedMonsterLeavesThePhysicsAndStillTakesHits) {
    STObjectMonster* m = Make();
    m->PauseBehaviour();
    EXPECT_FALSE(m->startBehaviour);
    EXPECT_FALSE(m->myRigidbody->simulated());
    // The body is out of the simulation, but hits come as messages and not as contacts, so damage
    // still lands: 50 - 10 = 40.
    SendMessage(m->gameObject(), "OnHit", std::any(Record(10, Vec2(2, 0))));
    EXPECT_FLOAT_EQ(m->currentHP(), 40);
    // Undoes both effects of the pause, the stopped behaviour and the unsimulated body.
    m->StartBehaviour();
    EXPECT_TRUE(m->startBehaviour);
    EXPECT_TRUE(m->myRigidbody->simulated());
}

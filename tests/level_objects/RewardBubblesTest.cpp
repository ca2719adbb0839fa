// The reward bubbles, the gold potion and the try-on bubbles from their shipped templates, against a video
// service whose answers the test gives: one contact at a time, a grant only after the reward, and once.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/CoreHooks.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "enemies/STObjectMonster.h"
#include "level/GameController.h"
#include "level_objects/ItemDropper.h"
#include "level_objects/ObjectAds.h"
#include "level_objects/ObjectAdsPath.h"
#include "level_objects/ObjectAdsStick.h"
#include "level_objects/ObjectGoldPotion.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Scene.h"
#include "support/GameSceneFixture.h"
#include "support/TestPaths.h"
#include <nlohmann/json.hpp>

using namespace platform;

namespace {
// Rewarded videos whose answer the test gives: each ask is recorded and stays on screen until answered.
struct Videos {
    // One entry for each ask, in order, so comparing the whole vector checks the placement and the
    // number of asks at once.
    std::vector<std::string> asked;
    // Empty while no video waits for its answer. A second ask would overwrite the first callback,
    // which is why the tests count the asks.
    AdsHooks::Action pending;
    bool showing = false;

    // Both hooks capture `this`, so the object has to stay at its address for as long as the game
    // may call them.
    void Install() {
        AdsHooks::showVideoReward = [this](const std::string& placement, AdsHooks::Action onReward) {
            asked.push_back(placement);
            pending = std::move(onReward);
            showing = true;
        };
        AdsHooks::isVideoShowing = [this] { return showing; };
    }
    // The player watched to the end. The video counts as closed before the callback runs, so code
    // that asks isVideoShowing from inside it gets false.
    void Reward() {
        showing = false;
        // The callback is taken out before it runs: a second Reward() without a new ask does
        // nothing, and a callback that asks for another video does not have its new pending answer
        // wiped.
        if (auto run = std::exchange(pending, {}))
            run();
    }
    // The player closed the video early. The callback is dropped unrun, so the asker can learn of
    // it only by seeing isVideoShowing turn false.
    void Skip() {
        showing = false;
        pending = {};
    }
};
} // namespace

// Runs the bubbles in a started game with a floor, and puts the test's own video service behind
// the ad hooks. A test places a bubble, sets its fields before the first step, moves a hero onto
// it, and then answers the video through `videos`.
class RewardBubblesTest : public GameSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        LayFloor();
        // Installed after the game has started, so these hooks are the ones in place even if
        // starting sets some of its own.
        videos.Install();
    }
    // A stand-in for the hero: a body tagged "Player" whose collider sits where the hero's body collider
    // does.
    GameObject* Hero(Vec2 at) {
        GameObject* hero = Body("Player", at);
        // The extra 0.15 lifts the collider clear of HERO_BODY_OFFSET_Y instead of leaving it
        // exactly on that height. A body left at offset 0 is ignored by the standing bubble, as a
        // later test checks.
        hero->GetComponent<BoxCollider2D>()->SetOffset({0, LevelObjects::HERO_BODY_OFFSET_Y + 0.15f});
        return hero;
    }
    // Moves the hero away and back onto `to`: a new touch.
    void Touch(GameObject* hero, Vec2 to) {
        // Ten units aside is well off the bubble, and the steps on each side matter: moved there
        // and back without them, the physics would never see the hero away and no new contact
        // would begin.
        hero->transform().SetPosition({to.x + 10, to.y, 0});
        Step(3);
        hero->transform().SetPosition({to.x, to.y, 0});
        Step(3);
    }
    Videos videos;
};

// Each case runs the same script: touch, touch again during the video, skip, touch, touch again,
// reward. Only the bubble's setup and the way its grant is counted differ.
TEST_F(RewardBubblesTest, EveryBubbleAsksForOneVideoAtATimeAndGrantsOnceAfterItsReward) {
    struct Case {
        const char* address;
        const char* placement;
        // Runs between placing the bubble and the first step, so the bubble starts with these
        // fields.
        std::function<void(GameObject&)> setUp;
        std::function<int()> granted; // how often the reward was given
    };
    int magnets = 0, collectEffects = 0;
    auto magnetSub = GameController::activeMagnetEvent.Add([&] { ++magnets; });
    auto effectSub = GameController::showCollectWeaponEffectEvent.Add(
        [&](const std::string&, const std::string&) { ++collectEffects; });
    // Hearts are counted as the difference from this value, and each case writes it back before it
    // starts.
    const int hearts = MainModel::totalHeart;
    const std::vector<Case> cases = {
        {"object-reward-bubble", "WATCH_AD_INGAME_LIVE",
         [](GameObject& g) {
             g.GetComponent<ObjectAds>()->m_spriteType = AdsBubbleType::Heart;
             // A quantity of 1 raises the total by one per grant, so the shared expectation of
             // exactly 1 also catches a double grant.
             g.GetComponent<ObjectAds>()->m_quantity = 1;
         },
         [&] { return MainModel::totalHeart - hearts; }},
        {"object-reward-bubble", "WATCH_AD_INGAME_COIN",
         [](GameObject& g) {
             g.GetComponent<ObjectAds>()->m_spriteType = AdsBubbleType::Coin;
             g.GetComponent<ObjectAds>()->m_quantity = 1;
         },
         [] { return MainModel::gameInfo->levelCoin; }},
        {"object-reward-bubble", "WATCH_AD_INGAME_MAGNET",
         [](GameObject& g) { g.GetComponent<ObjectAds>()->m_spriteType = AdsBubbleType::Magnet; },
         [&] { return magnets; }},
        {"object-try-weapon-bubble", "WATCH_AD_INGAME_TRY_WEAPON", [](GameObject&) {},
         [&] { return collectEffects; }},
        // The drop bubble throws its rows: here one practice dummy, easy to count.
        {"object-reward-bubble", "WATCH_AD_INGAME_BIG_MIKE",
         [](GameObject& g) {
             // The count covers the whole scene, and the loop does not remove the dummy
             // afterwards. As the last case this disturbs nobody; a later case counting monsters
             // would start at one.
             g.GetComponent<ObjectAds>()->m_spriteType = AdsBubbleType::DuvAduv;
             ItemToDrop row;
             row.itemTemplate.address = "practice-dummy";
             g.GetComponent<ItemDropper>()->itemList = {row};
         },
         [] { return int(Scene::Get().FindObjectsOfType<STObjectMonster>().size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        magnets = collectEffects = 0;
        MainModel::totalHeart = hearts;
        // Clears the asks, the pending callback and the showing flag in place; the address the
        // hooks captured stays the same.
        videos = {};
        videos.Install();
        GameObject* bubble = Place(c.address, {0, 0});
        c.setUp(*bubble);
        // The raw pointer would stay non-null after the bubble is destroyed; the Ref turns false,
        // which is what the check below needs.
        Ref<GameObject> alive = bubble;
        Step(5);
        GameObject* hero = Hero({0, 0.2f});
        Step(3);
        ASSERT_EQ(videos.asked, std::vector<std::string>{c.placement});

        // While the video is up, touching again asks for nothing more.
        Touch(hero, {0, 0.2f});
        EXPECT_EQ(videos.asked.size(), 1u);
        // A video closed without its reward leaves the bubble as it was: the next touch asks again.
        videos.Skip();
        // Nothing calls the bubble back after a skip, so it gets two steps to notice that the
        // video is gone.
        Step(2);
        EXPECT_EQ(c.granted(), 0);
        Touch(hero, {0, 0.2f});
        ASSERT_EQ(videos.asked.size(), 2u);
        // The reward comes late, after more touches: the bubble closes its wings and grants once.
        Touch(hero, {0, 0.2f});
        videos.Reward();
        // 1.5 seconds, enough for the closing animation, the grant and the removal of the bubble.
        Step(90);
        EXPECT_EQ(c.granted(), 1);
        EXPECT_FALSE(alive) << "an opened bubble goes";
        Touch(hero, {0, 0.2f});
        EXPECT_EQ(c.granted(), 1);
        EXPECT_EQ(videos.asked.size(), 2u);
        // The hero stands where the next case places its bubble, so he has to be gone before that
        // one is set up.
        Destroy(hero);
        Step(2);
    }
}

TEST_F(RewardBubblesTest, AFreeCoinBubbleOpensAtTheFirstTouchAndRainsItsCoinsFromWhereItWas) {
    GameObject* bubble = Place("object-reward-bubble", {0, 0});
    ObjectAds* ads = bubble->GetComponent<ObjectAds>();
    ads->m_spriteType = AdsBubbleType::Coin;
    // The label and the purse differ on purpose here: the label reads +30 at coin level 0, while
    // the level's coins rise by the plain quantity of 10.
    ads->m_quantity = 10;
    ads->m_isFree = true;
    MainModel::extraCoin = 0;
    // Keeps each event separately, so the comparison with {10} means one rain of ten coins and not
    // several smaller ones.
    std::vector<int> rained;
    auto sub = GameController::getCoinAdsEvent.Add([&](int coins, GameController::Position at) {
        rained.push_back(coins);
        EXPECT_TRUE(at.has_value());
    });
    Step(5);
    EXPECT_EQ(ads->m_text->text, "+30");
    EXPECT_FALSE(bubble->FindChild("token")->activeSelf()) << "a free bubble shows no token";
    EXPECT_FALSE(bubble->FindChild("video")->activeSelf()) << "nor the video mark";
    // Looked up before the touch, while it is still found under the bubble; its text is read
    // through this pointer after the bubble has opened.
    GameObject* coinText = bubble->FindChild("coin-text");
    Hero({0, 0.2f});
    Step(3);
    EXPECT_TRUE(videos.asked.empty());
    EXPECT_EQ(MainModel::gameInfo->levelCoin, 10);
    EXPECT_EQ(rained, std::vector<int>{10});
    ASSERT_NE(coinText, nullptr);
    EXPECT_EQ(coinText->GetComponent<TextRenderer>()->text, "+30")
        << "the rising text shows what the label did";
}

// The coin rows fit quantity times (3 + coin level): 10 x 3 = 30 and 10 x 5 = 50. A heart shows
// its number from 1 on, whereas a single magnet or drop stays unlabelled and a magnet shows one at
// 2.
TEST_F(RewardBubblesTest, LabelsFollowTheTypeQuantityAndCoinLevel) {
    struct Case {
        AdsBubbleType type;
        int quantity, extraCoin;
        const char* label;
    } cases[] = {
        {AdsBubbleType::Coin, 10, 0, "+30"},   {AdsBubbleType::Coin, 10, 2, "+50"},
        {AdsBubbleType::Coin, 0, 0, ""},       {AdsBubbleType::Heart, 1, 0, "+1"},
        {AdsBubbleType::Heart, 0, 0, ""},      {AdsBubbleType::Magnet, 1, 0, ""},
        {AdsBubbleType::Magnet, 2, 0, "+2"},   {AdsBubbleType::DuvAduv, 1, 0, ""},
        {AdsBubbleType::Teleport, 3, 0, "+3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsBubble::LabelFor(c.type, c.quantity, c.extraCoin), c.label)
            << int(c.type) << " x" << c.quantity << " at coin level " << c.extraCoin;
}

TEST_F(RewardBubblesTest, TheStandingBubbleIgnoresTheHerosLowerCollidersAndTheFleeingOneRunsItsPathOnce) {
    GameObject* standing = Place("object-reward-bubble", {0, 0});
    Step(5);
    Body("Player", {0, 0.2f}); // the feet: offset 0
    Step(5);
    EXPECT_TRUE(videos.asked.empty());
    Destroy(standing);

    GameObject* fleeing = Place("object-reward-bubble-path", {20, 0});
    ObjectAdsPath* path = fleeing->GetComponent<ObjectAdsPath>();
    // World positions, each 6 units from the last, as the first is from the start at 20. A leg
    // takes 2 seconds, or 120 steps, whatever its number.
    path->m_path = {{26, 0, 0}, {32, 0, 0}, {38, 0, 0}};
    path->m_moveTime = 2;
    // Starts switched off, so whenever it is found active the fleeing bubble has switched it on.
    GameObject* cam = CreateObject("showcase");
    cam->SetActive(false);
    path->m_virtualCam = cam;
    Step(5);
    GameObject* hero = Body("Player", {17.8f, 0.2f}); // inside the vision, outside the bubble
    for (int leg = 0; leg < 3; ++leg) {
        SCOPED_TRACE(leg);
        // Early in the leg the bubble already flees but the showcase is still off; it comes on
        // somewhere between this check and the one a second later.
        Step(10);
        ASSERT_TRUE(path->fleeing());
        EXPECT_FALSE(cam->activeSelf());
        Step(60); // a second into the leg
        EXPECT_TRUE(cam->activeSelf()) << "the showcase frames the flight";
        // Now 140 steps into the leg, 20 more than the flight needs, so the bubble has arrived and
        // stopped.
        Step(70);
        EXPECT_FALSE(path->fleeing());
        EXPECT_FALSE(cam->activeSelf()) << "and ends on arrival";
        EXPECT_NEAR(fleeing->transform().position().x, 26 + 6 * leg, 1e-3f);
        // Keeps the same 2.2 units behind the bubble as at the start: after the first leg it
        // stands at 26 and the hero goes to 23.8, which sets off the next leg.
        hero->transform().SetPosition({fleeing->transform().position().x - 2.2f, 0.2f, 0});
    }
    // The last pass of the loop has put the hero in sight once more, so the bubble stays only
    // because its three points are used up.
    Step(30);
    EXPECT_EQ(path->pointIndex(), 3);
    EXPECT_FALSE(path->fleeing()) << "after the last point it stays";
    EXPECT_TRUE(videos.asked.empty()) << "seeing the hero is no touch";
}

TEST_F(RewardBubblesTest, TheGoldPotionIsOfferedOnlyWithSomethingInReachAndRemovesWhatItsCircleTouches) {
    // Nothing within reach: no video mark, and a touch asks for nothing.
    GameObject* lonely = Place("object-gold-potion", {0, 0});
    Step(5);
    EXPECT_FALSE(lonely->FindChild("video")->activeSelf());
    GameObject* hero = Hero({0, 0.2f});
    Step(5);
    EXPECT_TRUE(videos.asked.empty());
    Destroy(lonely);
    Destroy(hero);
    Step(2);

    GameObject* potionObject = Place("object-gold-potion", {20, 0});
    ObjectGoldPotion* potion = potionObject->GetComponent<ObjectGoldPotion>();
    // The near skeleton is 3 units from the potion and the far one 8, so a reach of 4 divides them
    // clearly.
    potion->m_radius = 4;
    potion->m_showTime = 3;
    GameObject* near = Place("skeleton", {23, 0.5f});
    GameObject* far = Place("skeleton", {28, 0.5f});
    ASSERT_TRUE(near && far);
    // Gives the monster a key to fire when it dies, so the test can see that being turned to gold
    // still sets off what is wired to its death.
    near->GetComponent<STObjectMonster>()->deadKeyTrigger = "gilded";
    // Standing still (their bodies still touch), so the circle's reach decides alone.
    for (GameObject* m : {near, far})
        m->GetComponent<STObjectMonster>()->startBehaviour = false;
    Ref<GameObject> nearAlive = near, farAlive = far, potionAlive = potionObject;
    std::vector<std::string> keys;
    int deaths = 0;
    auto keySub = GameController::triggerEvent.Add(
        [&](const std::string& key, bool, const Ref<GameObject>&) { keys.push_back(key); });
    auto deadSub = GameController::monsterDeadEvent.Add([&](const Ref<GameObject>&) { ++deaths; });
    // Lets the potion find the monster and show its video mark before the hero arrives.
    Step(20);
    EXPECT_TRUE(potionObject->FindChild("video")->activeSelf()) << "a monster stands within reach";
    hero = Hero({20, 0.2f});
    Step(3);
    ASSERT_EQ(videos.asked, std::vector<std::string>{"WATCH_AD_INGAME_GOLD_POTION"});
    videos.Reward();
    // The circle starts some time after the reward, so the test waits for the spreading itself;
    // the timing below is measured from there.
    ASSERT_TRUE(RunUntil([&] { return potion->spreading(); }, 120));
    CircleCollider2D* circle = potion->m_effColiider.Get();
    ASSERT_NE(circle, nullptr);
    Step(90, 1.f / 60); // 1.5 s
    // The radius grows evenly from 0 to 4 in 3 seconds, so half the time gives 4 x 1.5 / 3 = 2. A
    // step adds about 0.022, and the tolerance therefore allows roughly two steps.
    EXPECT_NEAR(circle->radius(), 2, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return !potionAlive; }, 120)) << "the potion goes when the circle is full";

    EXPECT_FALSE(nearAlive) << "the monster within reach turned to gold";
    EXPECT_TRUE(farAlive) << "the one beyond it did not";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(keys, std::vector<std::string>{"gilded"}) << "its wiring goes on as at a death";
}

// Statue and rock stand equally far from the potion on opposite sides, so distance cannot explain
// why one goes and the other stays.
TEST_F(RewardBubblesTest, TheOlderGenerationTurnsOnlyWhereItsOwnAnswerAccepts) {
    GameObject* statue = Body("statue", {3, 0.5f});
    GameObject* rock = Body("rock", {-3, 0.5f});
    Ref<GameObject> statueAlive = statue, rockAlive = rock;
    // The answer is shared by the whole program, so it is put back at the end. The checks in
    // between are EXPECTs, which do not leave the test early and skip that.
    const auto shipped = GoldPotionTargets::older;
    // Returns the object to remove, or null to leave the touched one alone.
    GoldPotionTargets::older = [](GameObject& touched) {
        return touched.name() == "statue" ? &touched : nullptr;
    };
    GameObject* potion = Place("object-gold-potion", {0, 0});
    potion->GetComponent<ObjectGoldPotion>()->m_isFree = true;
    potion->GetComponent<ObjectGoldPotion>()->m_showTime = 1;
    Step(5);
    Hero({0, 0.2f});
    Step(90);
    EXPECT_FALSE(statueAlive);
    EXPECT_TRUE(rockAlive);
    EXPECT_TRUE(videos.asked.empty()) << "a free potion asks for no video";
    GoldPotionTargets::older = shipped;
}

TEST_F(RewardBubblesTest, TryOnBubblesDressTheHeroForTheLevelAndTheNextLevelUndressesHim) {
    // The player's own choice, different from what each trial puts on, so that both dressing and
    // undressing show.
    MainModel::SetCurrentSkin("1");
    MainModel::SetCurrentWeapon("w1");
    struct Case {
        const char* address;
        std::function<void(ObjectAdsStick&)> setUp;
        const char* skin;   // the hero's skin after the trial
        const char* weapon; // the hero's weapon after the trial
        // What the level result records as kept; empty when the trial leaves nothing behind.
        const char* keptSkin;
    };
    const Case cases[] = {
        {"object-try-skin-bubble", [](ObjectAdsStick& b) { b.m_skinID = 7; }, "7", "w1", ""},
        // The table has no row for the battle axe: the preview falls back to the first row, the trial does
        // not.
        {"object-try-weapon-bubble",
         [](ObjectAdsStick& b) {
             b.m_weapon = WeaponName::BattleAxe;
             b.m_weaponAndAnims = {{WeaponName::Sword, "w1", "attack-1"},
                                   {WeaponName::Bow, "w4", "bow-shot"}};
         },
         "1", "w3", ""},
        {"object-try-combo-bubble",
         [](ObjectAdsStick& b) {
             b.m_skinID = 5;
             b.m_weapon = WeaponName::Bow;
             // The cast is unchecked and holds only because this row places the combo bubble; the
             // same setup on another address would write into the wrong type.
             static_cast<ObjectAdsComboStick&>(b).m_canKeepSkin = false;
         },
         "5", "w4", ""},
        {"object-try-combo-bubble",
         [](ObjectAdsStick& b) {
             b.m_skinID = 5;
             b.m_weapon = WeaponName::Bow;
             static_cast<ObjectAdsComboStick&>(b).m_canKeepSkin = true;
         },
         "5", "w4", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        GameObject* bubble = Place(c.address, {0, 0});
        ObjectAdsStick* stick = bubble->GetComponent<ObjectAdsStick>();
        // A free bubble opens at the touch, so no video has to be answered here.
        stick->m_isFree = true;
        c.setUp(*stick);
        Step(5);
        // Made a std::string so that the text is compared and not the two pointers.
        if (c.address == std::string("object-try-weapon-bubble")) {
            EXPECT_EQ(stick->previewAnimation(), "attack-1");
        }
        GameObject* hero = Hero({0, 0.2f});
        Step(5);
        EXPECT_EQ(MainModel::CurrentSkin(), c.skin);
        EXPECT_EQ(MainModel::CurrentWeapon(), c.weapon);
        EXPECT_EQ(MainModel::levelResult->skin, c.keptSkin);
        // The first character of an empty string is zero, so this expects a kept weapon only where
        // a skin is kept too. The single such case tries the bow, whose id is w4.
        EXPECT_EQ(MainModel::levelResult->weapon, *c.keptSkin ? "w4" : "");
        // A new level ends the trial: the player's own skin and weapon again.
        MainModel::InitGameInfo(1, 0, PlayMode::Normal);
        EXPECT_EQ(MainModel::CurrentSkin(), "1");
        EXPECT_EQ(MainModel::CurrentWeapon(), "w1");
        Destroy(hero);
        Step(2);
    }
}

// Reads the level files as plain JSON without starting the engine. Each file is checked for
// potions with nothing in reach, and the kinds are gathered over all files and checked at the end.
TEST(RewardBubblesContentTest, TheFirstThreeWorldsPlaceEveryKindAndEveryPaidPotionHasAMonsterInReach) {
    namespace fs = std::filesystem;
    const std::set<std::string> kinds = {"object-reward-bubble",    "object-reward-bubble-path",
                                         "object-reward-token",     "object-gold-potion",
                                         "object-try-skin-bubble",  "object-try-weapon-bubble",
                                         "object-try-combo-bubble", "object-trader",
                                         "object-upgrade-master"};
    std::set<std::string> placed;
    for (const auto& entry : fs::directory_iterator(emberfalltest::SourceDir() / "content" / "levels")) {
        const std::string file = entry.path().filename().string();
        // rfind with position 0 matches only at the start of the name, and the closing hyphen
        // keeps a name like level-10-1 from passing as world 1.
        if (file.rfind("level-1-", 0) != 0 && file.rfind("level-2-", 0) != 0 &&
            file.rfind("level-3-", 0) != 0)
            continue;
        std::ifstream in(entry.path());
        const nlohmann::json level = nlohmann::json::parse(in);
        // Only x is compared later; the second number is always 0 and is ignored.
        std::vector<std::pair<float, float>> monsters;
        std::vector<std::pair<float, float>> paidPotions; // x, radius
        // Only the level's direct children are looked at, not objects nested inside them.
        for (const auto& child : level["children"]) {
            const std::string t = child.value("template", "");
            if (t.empty())
                continue;
            placed.insert(t);
            // A child without a transform counts as standing at x = 0.
            const float x = child.contains("transform") ? child["transform"]["pos"][0].get<float>() : 0;
            // Whatever is neither the hero nor named with the object- prefix counts as a monster,
            // so a new kind of scenery without that prefix would count as one too.
            if (t.rfind("object-", 0) != 0 && t != "hero")
                monsters.emplace_back(x, 0);
            if (t != "object-gold-potion")
                continue;
            // These two values apply when the level overrides neither field, so they have to agree
            // with the potion's template.
            bool free = false;
            float radius = 5;
            for (const auto& c : child.value("components", nlohmann::json::array())) {
                // The current value serves as the default, so a component without the field leaves
                // what an earlier one set.
                free = c["fields"].value("m_isFree", free);
                radius = c["fields"].value("m_radius", radius);
            }
            if (!free)
                paidPotions.emplace_back(x, radius);
        }
        // Waits until all children are read, because a monster may be listed after the potion it
        // stands next to.
        for (auto [x, radius] : paidPotions) {
            bool inReach = false;
            // The edge counts as in reach: with radius 5 and a potion at 20, a monster at 25
            // passes and one at 25.1 does not. Height plays no part.
            for (auto [mx, unused] : monsters)
                inReach |= std::fabs(mx - x) <= radius;
            EXPECT_TRUE(inReach) << file << ": a gold potion at x = " << x
                                 << " offered for a video removes nothing";
        }
    }
    // One placement anywhere in the three worlds is enough for a kind.
    for (const std::string& kind : kinds)
        EXPECT_TRUE(placed.count(kind)) << kind << " is in no level of the first three worlds";
}

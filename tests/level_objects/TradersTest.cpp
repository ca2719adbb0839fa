// The in-level traders from their shipped templates: the chat routine's timing, one greeting, the shop and
// upgrade popups asked for once, the upgrade master turning to face the hero.
#include <gtest/gtest.h>

#include <vector>

#include "core/MainController.h"
#include "level_objects/ObjectNPCSaler.h"
#include "level_objects/ObjectNPCUpgrade.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "support/GameSceneFixture.h"

using namespace platform;

class TradersTest : public GameSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartGame());
        MainModel::InitGameInfo(0, 0, PlayMode::Normal);
        LayFloor();
        // The popup hub of the loading screen is not here; the traders' popups count as built.
        MainController::canOpenPopup = [](PopupType) { return true; };
        openSub = MainController::openPopupEvent.Add([this](PopupType t, bool) { opened.push_back(t); });
    }
    std::vector<PopupType> opened;
    Subscription openSub;
};

TEST_F(TradersTest, ThreeChatBubblesShowTwoSecondsEachAndTheChatEndsOneFrameAfterTheLast) {
    GameObject* trader = Place("object-trader", {0, 0});
    ObjectNPCSaler* seller = trader->GetComponent<ObjectNPCSaler>();
    std::vector<Ref<GameObject>> bubbles;
    for (const char* name : {"chat-0", "chat-1"})
        bubbles.emplace_back(trader->FindChild(name));
    InstantiateOptions under;
    under.parent = trader;
    GameObject* third = Instantiate(*bubbles[0].Get(), under);
    bubbles.emplace_back(third);
    seller->chatBubbles = bubbles;
    seller->chatDuration = 2;
    seller->m_chatScaleTime = 1.5f;
    Step(2);
    for (auto& b : bubbles)
        b->SetActive(false);
    seller->StartChat();
    // Per bubble: shown and growing for 1.5 s, gone at 2 s, the next one in its place.
    for (size_t i = 0; i < bubbles.size(); ++i) {
        SCOPED_TRACE(i);
        Step(45); // 0.75 s into this bubble
        EXPECT_TRUE(bubbles[i]->activeSelf());
        const float growing = bubbles[i]->transform().localScale().x;
        EXPECT_GT(growing, 0.05f);
        EXPECT_LT(growing, 0.999f);
        Step(60); // 1.75 s
        EXPECT_NEAR(bubbles[i]->transform().localScale().x, 1, 1e-3f);
        Step(16); // just past 2 s: the next bubble has taken its place
        EXPECT_FALSE(bubbles[i]->activeSelf());
    }
    EXPECT_FALSE(seller->chatting()) << "about 6 s after the start the chat is over";
}

TEST_F(TradersTest, TheSellerGreetsOnceAndAsksForItsShopOnce) {
    GameObject* trader = Place("object-trader", {0, 0});
    ObjectNPCSaler* seller = trader->GetComponent<ObjectNPCSaler>();
    Step(3);
    GameObject* hero = Body("Player", {-8, 0.5f});
    hero->SetLayer(Layers::IndexOf("player")); // the counter answers the hero's layer only
    Step(3);
    EXPECT_FALSE(seller->isActived());
    hero->transform().SetPosition({-2, 0.5f, 0}); // inside the greeting box, short of the counter
    Step(5);
    EXPECT_TRUE(seller->isActived());
    EXPECT_EQ(seller->skeleton()->CurrentAnimationName(0), "hello") << "the first funny animation greets";
    EXPECT_TRUE(opened.empty());
    hero->transform().SetPosition({0, 0.5f, 0}); // at the counter
    Step(5);
    hero->transform().SetPosition({-2, 0.5f, 0});
    Step(5);
    hero->transform().SetPosition({0, 0.5f, 0});
    Step(5);
    EXPECT_EQ(opened, std::vector<PopupType>{PopupType::ShopIngame});
}

TEST_F(TradersTest, TheUpgradeMasterFacesTheHeroOncePerCrossingAndOpensItsPopupOneAtATime) {
    GameObject* master = Place("object-upgrade-master", {0, 0});
    ObjectNPCUpgrade* npc = master->GetComponent<ObjectNPCUpgrade>();
    Step(3);
    SkeletonAnimation* face = master->FindChild("face")->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(face->CurrentAnimationName(1), "L") << "set to face right, it starts on the other look";
    GameObject* hero = Body("Player", {-2, 0.5f});
    Step(5);
    ASSERT_TRUE(npc->isActived());
    // The hero greeted from the left: the master turns to the left once, and back when the hero crosses.
    EXPECT_EQ(npc->faceDirection(), ObjectNPCUpgrade::FaceDirection::L);
    EXPECT_EQ(face->CurrentAnimationName(1), "L");
    Step(30);
    EXPECT_EQ(npc->faceDirection(), ObjectNPCUpgrade::FaceDirection::L);
    hero->transform().SetPosition({2, 0.5f, 0});
    Step(3);
    EXPECT_EQ(npc->faceDirection(), ObjectNPCUpgrade::FaceDirection::R);
    EXPECT_EQ(face->CurrentAnimationName(1), "R");

    npc->OpenUpgradeMenu();
    npc->OpenUpgradeMenu();
    EXPECT_EQ(opened, std::vector<PopupType>{PopupType::Upgrade}) << "opened once until it closes";
    MainController::ClosePopup(PopupType::Upgrade, true);
    npc->OpenUpgradeMenu();
    EXPECT_EQ(opened.size(), 2u);
}

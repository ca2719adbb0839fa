// The level progress strip in the shipped level view: the stretch of nodes it builds, and its dismissal by
// the player's first move once it has shown.
#include "level/LevelProgressUI.h"

#include "level/LevelViewFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

// Opens the shipped level view for a chosen run and reads the strip's nodes, icons and colours, or
// plays time forward to see it settle and go. SetUp replaces the move-input hook with an event of
// its own, so a test plays the hero's move by raising it. The hook and the stored progress must be
// in place before OpenView, and the strip fills when GameController::Ready is called.
class LevelProgressUITest : public LevelViewFixture {
protected:
    void SetUp() override {
        LevelViewFixture::SetUp();
        // The tokens go back to the caller, who decides how long the handler listens.
        InputHooks::subscribeMoveInput = [this](std::function<void()> handler) {
            std::vector<Subscription> tokens;
            tokens.push_back(move.Add(std::move(handler)));
            return tokens;
        };
        Storage::Current().SetInt("map-level", 3); // past the very first level: the strip may show
    }
    // Needs OpenView first: the view pointer is null until then.
    LevelProgressUI& Strip() const {
        return *view->gameObject().GetComponentInChildren<LevelProgressUI>(true);
    }
    std::vector<std::string> NodeNames() const {
        std::vector<std::string> names;
        for (GameObject* node : Strip().Nodes())
            names.push_back(node->name());
        return names;
    }
    // An icon is on for the levels up to and including the current one.
    std::vector<bool> Icons() const {
        std::vector<bool> icons;
        for (GameObject* node : Strip().Nodes())
            icons.push_back(node->FindChild("icon")->activeSelf());
        return icons;
    }
    // Uses at, so a strip with too few nodes throws instead of reading past its end.
    Color Icon(size_t node) const {
        return Strip().Nodes().at(node)->FindChild("icon")->GetComponent<Image>()->color;
    }

    Event<> move;
};

TEST_F(LevelProgressUITest, TheStripRunsFromTheLevelAfterTheLastBossToTheNextBoss) {
    OpenView(1, 6); // "2-6": the stretch after the scarecrow runs to the bone lord
    GameController::Ready();
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{"node-2-5", "node-2-6", "node-2-7", "node-2-8",
                                                     "node-2-9-BossBoneLord"}));
    // The current level, "2-6", is the second node: it is yellow, the one before it is green, and
    // the three ahead have no icon.
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Icon(1), Strip().m_colorsYellow[1]) << "the current level";
    EXPECT_EQ(Icon(0), Strip().m_colorsGreen[1]);
}

TEST_F(LevelProgressUITest, AStretchCrossingAWorldsEndGoesOnInTheNextWorld) {
    // Every level gets the same third value, so bosses and bonus levels differ from the others
    // only by their text.
    auto world = [](std::vector<std::string> paths) {
        WorldLevelConfig w;
        for (std::string& p : paths)
            w.levels.push_back({p, p, false});
        return w;
    };
    // Going back from "b-bonus-1" the last boss is "a-boss", so the stretch starts at "b-0". World
    // b has no boss, so it runs on to "c-boss": three nodes and then two.
    config->config.worlds = {world({"a-0", "a-1", "a-boss"}), world({"b-0", "b-bonus-1", "b-2"}),
                             world({"c-0", "c-boss"})};
    OpenView(1, 1);
    GameController::Ready();
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{"node-b-0", "node-b-bonus-1", "node-b-2", "node-c-0",
                                                     "node-c-boss"}));
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false, false, false}));
    // A current bonus level takes colour 0, an ordinary one colour 1.
    EXPECT_EQ(Icon(1), Strip().m_colorsYellow[0]) << "the current level is a bonus level";
}

TEST_F(LevelProgressUITest, OnlyAMoveAfterTheStripHasShownDismissesIt) {
    OpenView(1, 6);
    GameObject* content = Part("hud/progress-strip/progress-content");
    move.Raise(); // before the strip shows: not the player dismissing it
    GameController::Ready();
    // Longer than the 3.3 s a dismissal takes below, so the early move would have hidden the strip
    // by now if it had counted.
    RunFor(4);
    EXPECT_TRUE(content->activeSelf()) << "the strip stays until the player moves";
    EXPECT_FLOAT_EQ(content->GetComponent<CanvasGroup>()->alpha, 1);

    // Two moves in a row still make one dismissal, which ends between 3.1 and 3.3 s later.
    move.Raise();
    move.Raise();
    RunFor(3.1);
    EXPECT_TRUE(content->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(content->activeSelf());
}

TEST_F(LevelProgressUITest, TheStripSettlesAtItsRestingPlace) {
    OpenView(1, 6);
    GameController::Ready();
    // Two seconds are enough for the movement and the scaling to end.
    RunFor(2);
    auto* content = Part("hud/progress-strip/progress-content")->GetComponent<RectTransform>();
    auto* end = Part("hud/progress-strip/end-pos")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(end->anchoredPosition().y, 380);
    EXPECT_NEAR(content->anchoredPosition().y, 380, 1e-3);
    EXPECT_FLOAT_EQ(content->gameObject().transform().localScale().x, 1);
}

TEST_F(LevelProgressUITest, TheFirstLevelOfTheGameShowsNoStrip) {
    // Replaces the 3 stored by SetUp, and must do so before the view opens.
    Storage::Current().SetInt("map-level", 0);
    OpenView(0, 0);
    GameController::Ready();
    EXPECT_FALSE(Part("hud/progress-strip/progress-content")->activeSelf());
    EXPECT_TRUE(Strip().Nodes().empty());
}

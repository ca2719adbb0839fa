// The cover overlay of the shipped template: view changes, the teleport and skip covers, and requests that
// replace one another.
#include "level/SceneTransition.h"

#include "core/MainController.h"
#include "level/LevelViewFixture.h"
#include "platform/time/Time.h"

using namespace platform;

// Drives the cover overlay through its static callers and checks what a player would notice: bar
// height, blocked input and whether the view counts as covered. Each test gets the overlay from
// Open, raises a request through MainController, GameController or a cutscene hook, and then moves
// the clock with RunFor. Counters and time stamps captured by the callbacks show whether and when
// a request's action ran. The overlay starts covered, so tests that need an open view first
// request one and let it finish.
class SceneTransitionTest : public LevelViewFixture {
protected:
    // The instantiation is asynchronous: the Step gives it a frame to complete, and only then are
    // its result and instance read.
    SceneTransition& Open() {
        auto op = TemplateAssets::InstantiateAsync("scene-transition");
        Step();
        EXPECT_TRUE(op->Succeeded()) << op->Error();
        overlay = op->instance.Get()->GetComponent<SceneTransition>();
        return *overlay;
    }
    float Half() const { return 540; } // half the 1080-unit reference height

    SceneTransition* overlay = nullptr;
};

TEST_F(SceneTransitionTest, AViewChangeCoversAndUncoversInHalfASecondAndFinishesAtOnceWhenAlreadyThere) {
    SceneTransition& cover = Open();
    ASSERT_TRUE(cover.isClose()) << "the overlay starts covered";
    int opened = 0, closed = 0;
    MainController::DoSceneTrasition(true, [&] { ++opened; });
    EXPECT_TRUE(cover.blocksInput());
    EXPECT_FLOAT_EQ(cover.barHeight(), Half());
    // The two waits bracket the half second: at 0.45 s the action must still be pending, at 0.55 s
    // it must have run once.
    RunFor(0.45);
    EXPECT_EQ(opened, 0);
    RunFor(0.1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(cover.isClose());
    EXPECT_FALSE(cover.blocksInput());
    EXPECT_FLOAT_EQ(cover.barHeight(), 0);

    MainController::DoSceneTrasition(true, [&] { ++opened; }); // already open: at once, no tween
    EXPECT_EQ(opened, 2);

    MainController::DoSceneTrasition(false, [&] { ++closed; });
    RunFor(0.55);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(cover.isClose());
    EXPECT_FLOAT_EQ(cover.barHeight(), Half());
    MainController::DoSceneTrasition(false, [&] { ++closed; }); // covering twice
    EXPECT_EQ(closed, 2);
}

TEST_F(SceneTransitionTest, ALaterRequestReplacesARunningOneWhoseActionNeverRuns) {
    SceneTransition& cover = Open();
    MainController::DoSceneTrasition(true, [] {});
    RunFor(0.6);
    int covered = 0, uncovered = 0;
    MainController::DoSceneTrasition(false, [&] { ++covered; });
    // After 0.2 of 0.5 s the cover is still closing and does not yet count as covered, so the next
    // request finds the view open.
    RunFor(0.2);
    MainController::DoSceneTrasition(true, [&] { ++uncovered; }); // not covered yet: opens at once
    // Runs well past the moment the first request would have ended, so a count of zero means its
    // action was dropped, not merely late.
    RunFor(1);
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(cover.isClose());
}

TEST_F(SceneTransitionTest, TheTeleportCoverClosesForTheMoveAndTheSkipCoverStaysClosed) {
    SceneTransition& cover = Open();
    MainController::DoSceneTrasition(true, [] {});
    RunFor(0.6);

    // Stays empty until the event arrives, so a missing event fails the ASSERT below instead of
    // looking like a time of zero.
    std::optional<double> movedAt;
    Listen(GameController::maskTeleClosedEvent, [&](Vec3 to) {
        EXPECT_EQ(to, Vec3(5, 2, 0));
        movedAt = Time::time();
    });
    const double start = Time::time();
    GameController::Teleport(Vec3(5, 2, 0));
    EXPECT_TRUE(cover.blocksInput());
    RunFor(0.35);
    ASSERT_TRUE(movedAt);
    EXPECT_NEAR(*movedAt - start, 0.3, 0.02);
    RunFor(1.2); // 1.55 s after the request
    EXPECT_TRUE(cover.blocksInput());
    RunFor(0.1);
    EXPECT_FALSE(cover.blocksInput()) << "open again 1.6 s after the request";
    EXPECT_FLOAT_EQ(cover.barHeight(), 0);
    EXPECT_FALSE(cover.isClose()) << "a teleport leaves the covering state alone";

    std::optional<double> skippedAt;
    Listen(GameController::maskSkipCutsceneClosedEvent, [&] { skippedAt = Time::time(); });
    const double skip = Time::time();
    GameController::SkipCutscene();
    RunFor(1.05);
    ASSERT_TRUE(skippedAt);
    EXPECT_NEAR(*skippedAt - skip, 1, 0.02);
    // Unlike the teleport, the skip cover gives input back while its bars are still closed.
    EXPECT_FALSE(cover.blocksInput());
    RunFor(1);
    EXPECT_FLOAT_EQ(cover.barHeight(), Half()) << "closed until the cutscene's finish opens it";
}

TEST_F(SceneTransitionTest, ACutsceneStartingUnderAClosedCoverOpensToTheLetterboxAndMovesOnAtOnce) {
    // This local event plays the sequencer: the hook passes the overlay's handler to it, so each
    // Raise below reaches the overlay directly. Both hooks are filled before Open creates the
    // overlay.
    Event<bool, float, bool> transition;
    CutsceneHooks::subscribeTransition = [&transition](CutsceneHooks::TransitionHandler handler) {
        return transition.Add(std::move(handler));
    };
    int advanced = 0;
    CutsceneHooks::nextCutSceneAction = [&advanced] { ++advanced; };
    SceneTransition& cover = Open();  // covered, as after a view change
    transition.Raise(true, 2, false); // full, a quarter of 2 s for the bars
    EXPECT_EQ(advanced, 1) << "the sequencer goes on at once";
    EXPECT_FALSE(cover.isClose());
    RunFor(0.05);
    EXPECT_FLOAT_EQ(cover.barHeight(), Half()) << "the bars wait 0.1 s";
    // The bars wait 0.1 s and then move for 2 / 4 = 0.5 s, so they arrive at 0.6 s; this check
    // falls at 0.65 s.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(cover.barHeight(), SceneTransition::LETTERBOX_HEIGHT);

    transition.Raise(false, 2, true); // a letterbox cutscene ends: the sequencer goes on, the bars stay
    EXPECT_EQ(advanced, 2);
    EXPECT_FLOAT_EQ(cover.barHeight(), SceneTransition::LETTERBOX_HEIGHT);
}

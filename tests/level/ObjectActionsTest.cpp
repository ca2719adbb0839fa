// Two sequencers in one level with a stand-in overlay that answers at once: a non-pausing board's group
// choice and fast-forward, group muting that reaches every sequencer, and the skip's jump to the finish
// signal on either of the first two tracks.
#include "level/ObjectActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/CutSceneBoardTrigger.h"
#include "level/CutSceneController.h"
#include "level/GameController.h"
#include "level/LevelRegistration.h"
#include "platform/app/EngineRegistration.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/SignalReceiver.h"
#include "platform/timeline/TimelineAsset.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Board at 1 s (not pausing), its fast end at 2 s, two groups of one activation track each, the finish
// at 4 s on the second track.
constexpr const char* GROUPS_TIMELINE = R"({"name": "groups", "duration": 4.5, "tracks": [
  {"type": "signal", "name": "board", "binding": "board",
   "markers": [{"time": 1, "signal": "OnTrigger"}, {"time": 2, "signal": "OnFastEnd"}]},
  {"type": "signal", "name": "signals", "markers": [{"time": 4, "signal": "cutscene-finish"}]},
  {"type": "group", "name": "ok-lane", "children": [{"type": "activation", "name": "ok-prop", "binding": "ok-prop",
   "clips": [{"start": 0, "duration": 4}]}]},
  {"type": "group", "name": "cancel-lane", "children": [{"type": "activation", "name": "cancel-prop",
   "binding": "cancel-prop", "clips": [{"start": 0, "duration": 4}]}]}]})";
} // namespace

// Plays two cutscenes built from the same timeline, one triggered and one left idle, to tell what
// reaches every sequencer from what touches only the playing one. Make builds the object tree by
// hand, with names that match the timeline's bindings. GameController::DoTrigger starts the
// sequencer whose key it names, after which a board result, a skip or an early end is sent through
// static calls. The fixture stands in for the overlay, and a cutscene waits for its answer before
// going on.
class ObjectActionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        RegisterEngineComponents();
        RegisterLevelComponents();
        // The overlay's part: every transition and the finish are answered at once.
        subs.push_back(CutSceneController::transitionEvent.Add([this](bool, float, bool finish) {
            transitions.push_back(finish);
            CutSceneController::NextCutSceneAction();
        }));
        // The finish also waits for an answer; without one the cutscene would not get to its end.
        subs.push_back(CutSceneController::finishEvent.Add([] { CutSceneController::NextCutSceneAction(); }));
    }
    void TearDown() override {
        subs.clear();
        EngineFixture::TearDown();
        Storage::SetCurrent(nullptr);
    }

    // Plain pointers into one object tree: they are good until the root is destroyed, by the test
    // or by the cutscene's own finish.
    struct Cutscene {
        GameObject* root;
        ObjectActions* actions;
        PlayableDirector* director;
        CutSceneBoardTrigger* board;
    };
    Cutscene Make(const std::string& key, const char* timeline, bool pausingBoard = false) {
        GameObject* root = CreateObject("cutscene-" + key);
        auto* director = root->AddComponent<PlayableDirector>();
        // The timeline has to wait for the trigger, or the idle cutscene would play as well.
        director->playOnAwake = false;
        director->SetAsset(TimelineAsset::FromText(timeline, key));
        // Ties the timeline's finish marker to the sequencer's OnFinish; this is how reaching 4 s
        // ends the cutscene.
        root->AddComponent<SignalReceiver>()->AddReaction(ObjectActions::FINISH_SIGNAL, "OnFinish");
        for (const char* prop : {"ok-prop", "cancel-prop"})
            CreateObject(prop)->transform().SetParent(&root->transform());
        GameObject* boardObject = CreateObject("board");
        boardObject->transform().SetParent(&root->transform());
        auto* board = boardObject->AddComponent<CutSceneBoardTrigger>();
        // Either answer switches on a group, so OK and Cancel differ only in which lane they name
        // below.
        board->m_okAction = board->m_cancelAction = CutSceneBoardTrigger::ActionType::ActiveGroup;
        board->m_hasToPause = pausingBoard;
        board->okGroups = {"ok-lane"};
        board->cancelGroup = {"cancel-lane"};
        auto* actions = root->AddComponent<ObjectActions>();
        // The key is what lets a trigger start one of two otherwise equal cutscenes.
        actions->triggerKey = key;
        actions->stopMusic = false;
        return {root, actions, director, board};
    }
    // Looks at the group's first child, not at the group itself, since the muting has to reach the
    // tracks inside. The group must have at least one child.
    static bool Muted(const Cutscene& c, const char* group) {
        return c.director->RootTrack(group)->Children().front()->IsMuted();
    }
    // Frames until the cutscene's timeline reaches `seconds`; false when it never did.
    bool RunUntilTime(const Cutscene& c, double seconds) {
        // Waits on the timeline's own clock, which runs faster than game time during a
        // fast-forward; the 600 frames keep a stuck timeline from hanging the test.
        for (int i = 0; i < 600 && c.director->time() < seconds; ++i)
            Step();
        return c.director->time() >= seconds;
    }
    void RunFor(double seconds) {
        // The small allowance keeps rounding in the added frame times from costing one frame too
        // many.
        const double end = Time::time() + seconds - 1e-6;
        while (Time::time() < end)
            Step();
    }

    std::vector<bool> transitions;
    std::vector<Subscription> subs;
};

TEST_F(ObjectActionsTest, ANonPausingGroupBoardFastForwardsToItsEndThenSwitchesOnTheChosenLane) {
    struct Case {
        const char* name;
        bool ok;
        double speedBetween;
        const char* lane;
        const char* otherLane;
    };
    // Only OK speeds the timeline up between the answer and the fast end; after Cancel it goes on
    // at speed 1.
    const Case cases[] = {{"OK", true, CutSceneBoardTrigger::FAST_SPEED, "ok-lane", "cancel-lane"},
                          {"Cancel", false, 1, "cancel-lane", "ok-lane"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cutscene played = Make("play", GROUPS_TIMELINE);
        Cutscene idle = Make("idle", GROUPS_TIMELINE);
        // Lets both sequencers start and mute their groups before anything is triggered.
        Step(3);
        // Both choices start muted, in every sequencer of the level.
        for (const Cutscene* s : {&played, &idle}) {
            EXPECT_TRUE(Muted(*s, "ok-lane"));
            EXPECT_TRUE(Muted(*s, "cancel-lane"));
        }
        GameController::DoTrigger("play", true, {});
        Step(2);
        ASSERT_EQ(played.director->state(), PlayState::Playing);
        // Passes the board's marker at 1 s but stays short of the fast end at 2 s, so the board is
        // waiting for its answer.
        RunFor(1.1);
        ASSERT_TRUE(played.board->waiting());
        CutSceneController::DoBoardResult(c.ok);
        EXPECT_FALSE(played.board->waiting());
        EXPECT_EQ(played.director->RootSpeed(), c.speedBetween);
        // This board was made without a pause, so the timeline keeps running while it waits and
        // after it is answered.
        EXPECT_FALSE(played.director->IsRootPaused());
        EXPECT_EQ(idle.director->RootSpeed(), 1) << "an idle sequencer takes no speed";
        // Just past the marker at 2 s, where the speed goes back to 1 and the chosen lane is
        // unmuted.
        ASSERT_TRUE(RunUntilTime(played, 2.05));
        EXPECT_EQ(played.director->RootSpeed(), 1);
        EXPECT_FALSE(Muted(played, c.lane));
        EXPECT_TRUE(Muted(played, c.otherLane));
        EXPECT_EQ(idle.actions->state(), ObjectActions::State::None);
        // Both go before the next case, whose cutscenes use the same keys and would otherwise be
        // triggered along with these.
        Destroy(played.root);
        Destroy(idle.root);
        Step();
    }
}

TEST_F(ObjectActionsTest, ASkipJumpsToTheFinishOnTheSecondTrackAndNotDuringAnEarlyEnd) {
    Cutscene played = Make("play", GROUPS_TIMELINE);
    Cutscene idle = Make("idle", GROUPS_TIMELINE);
    Step(3);
    GameController::DoTrigger("play", true, {});
    Step(2);
    RunFor(0.5);
    // At about 0.5 s the skip moves the time to SKIP_LEAD before 4 s, not onto the marker, so the
    // finish signal is still ahead and fires in normal play.
    GameController::MaskSkipCutsceneClosed();
    EXPECT_NEAR(played.director->time(), 4 - ObjectActions::SKIP_LEAD, 1e-6);
    EXPECT_EQ(idle.director->time(), 0) << "the idle sequencer stays where it was";
    // Enough time to cross the marker and for the finished cutscene to remove itself, which leaves
    // one sequencer.
    RunFor(0.2);
    EXPECT_EQ(Scene::Get().FindObjectsOfType<ObjectActions>().size(), 1u) << "the skipped one finished";

    // An early end runs its own course: a skip then changes nothing.
    GameController::DoTrigger("idle", true, {});
    Step(2);
    RunFor(0.5);
    // The first cutscene is gone, so this early end concerns the one that was idle until now.
    CutSceneController::BeginFinish();
    EXPECT_EQ(idle.actions->state(), ObjectActions::State::BeginFinish);
    // No frame runs between this reading and the check, so any difference could come only from the
    // skip.
    const double at = idle.director->time();
    GameController::MaskSkipCutsceneClosed();
    EXPECT_NEAR(idle.director->time(), at, 1e-6);
    // The list spans both cutscenes in order; only the last transition, after the early end began,
    // carries the finish flag.
    EXPECT_EQ(transitions, (std::vector<bool>{false, false, true}));
}

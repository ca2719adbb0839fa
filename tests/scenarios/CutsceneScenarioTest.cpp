// Plays the cutscenes of the second world's first levels headless from the packed content: the bridge run
// of level 2-1 started by its trigger key (controls and HUD away and back, remembered once seen, skipped by
// holding the button the next time, cut short by a lost heart) and the board of level 2-0 met by walking
// into it (its answers and its countdown, and a rewarded video holding the countdown).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameRegistration.h"
#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "core/RemoteConfig.h"
#include "core/SoundManager.h"
#include "level/CutSceneBoardTrigger.h"
#include "level/CutSceneUI.h"
#include "level/CutsceneFastForward.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level/LevelManager.h"
#include "level/LevelRegistration.h"
#include "level/ObjectActions.h"
#include "level/SceneTransition.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/ContentPaths.h"
#include "support/GameSceneFixture.h"

using namespace platform;

namespace {
// Steps the real game scene and follows a cutscene through the scene's own components. A test
// opens a level, starts the cutscene by key or by walking the hero into its trigger, and takes the
// disappearance of the sequencer as the end. The accessors therefore search the scene on each
// call, and null is an expected answer from them. Listeners added at setup record the ready phase
// and the switching of the controls, and both records must be cleared before a level is opened a
// second time in one test.
constexpr const char* BRIDGE_TIMELINE = "cutscene-bridge-run";
constexpr const char* BRIDGE_KEY = "bridge-run";

bool Played(const std::string& name) {
    const std::vector<std::string> played = PlayerPrefController::GetAllPlayedCutscene();
    return std::find(played.begin(), played.end(), name) != played.end();
}
} // namespace

class CutsceneScenarioTest : public GameSceneFixture {
protected:
    void SetUp() override {
        // A fatal assertion inside StartGame would leave only that function, so the wrapper is
        // what stops the setup as well.
        ASSERT_NO_FATAL_FAILURE(StartGame());
        subs.push_back(GameController::activeInputEvent.Add([this](bool on) { inputs.push_back(on); }));
        subs.push_back(GameController::readyEvent.Add([this] { ++readies; }));
    }
    void TearDown() override {
        // The listeners capture this fixture, so they are detached before the base class takes the
        // game down and can raise further events.
        subs.clear();
        GameSceneFixture::TearDown();
    }

    // The game scene on level `level` of the second world, played up to its ready phase.
    void OpenLevel(int level) {
        // Both indexes count from zero: world 1 is the second world, and level 1 in it is 2-1. The
        // model is set before the scene opens, so that the scene finds the chosen level in it.
        MainModel::InitGameInfo(level, 1, PlayMode::Normal);
        ASSERT_NO_FATAL_FAILURE(OpenGameScene());
        // This wait tells a new level from an old one only if readies is zero on entry.
        ASSERT_TRUE(RunUntil([&] { return readies > 0; }));
        ASSERT_NE(Sequencer(), nullptr);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        return GameSceneFixture::RunUntil(done, maxFrames);
    }
    void RunFor(double seconds) {
        // The small allowance absorbs rounding in the summed frame times. With steps of 1/60 s,
        // one second takes 60 steps, where a sum a hair short of the target would otherwise cost a
        // 61st.
        const double end = Time::time() + seconds - 1e-6;
        while (Time::time() < end)
            Step();
    }

    ObjectActions* Sequencer() const { return Scene::Get().FindObjectOfType<ObjectActions>(); }
    PlayableDirector* Director() const {
        ObjectActions* s = Sequencer();
        return s ? s->GetComponent<PlayableDirector>() : nullptr;
    }
    bool Playing() const { return Director() && Director()->state() == PlayState::Playing; }
    SceneTransition* Overlay() const { return Scene::Get().FindObjectOfType<SceneTransition>(); }
    // Gives null without an overlay or when its reference is empty. The button object may be
    // inactive, so callers check activeSelf to learn whether it shows.
    CutsceneFastForward* SkipButton() const {
        GameObject* g = Overlay() ? Overlay()->m_fastForward.Get() : nullptr;
        return g ? g->GetComponent<CutsceneFastForward>() : nullptr;
    }
    CutSceneUI* Board() const { return Scene::Get().FindObjectOfType<CutSceneUI>(); }
    GameObject* Hud(const char* path) const {
        GamePlayScene* view = Scene::Get().FindObjectOfType<GamePlayScene>();
        return view ? view->gameObject().Find(path) : nullptr;
    }
    // One panel speaks for the whole HUD. The game scene must be open, since the lookup result is
    // used without a null check.
    bool HudShown() const { return Hud("hud/live-stick-panel")->activeSelf(); }
    // The latest switch decides, and no switch at all counts as off, so a level that never turned
    // the controls on cannot pass.
    bool ControlsOn() const { return !inputs.empty() && inputs.back(); }
    // The level is back in play: no cutscene, the controls and the HUD back.
    void ExpectBackInPlay() {
        EXPECT_EQ(Sequencer(), nullptr) << "the sequencer removed itself";
        EXPECT_FALSE(MainModel::inCutscene);
        EXPECT_TRUE(ControlsOn());
        EXPECT_TRUE(HudShown());
    }
    // Walks the level's hero into the cutscene's trigger.
    void WalkIntoTheTrigger() {
        LevelManager* loader = Scene::Get().FindObjectOfType<LevelManager>();
        ASSERT_TRUE(loader && loader->level());
        GameObject* hero = loader->level()->FindChild("hero");
        ASSERT_NE(hero, nullptr);
        auto* body = hero->GetComponent<Rigidbody2D>();
        // The condition also does the pushing: it renews the sideways speed before each step and
        // keeps the vertical speed, so that falling still works. It stops as soon as the cutscene
        // begins, leaving the hero's movement to it.
        ASSERT_TRUE(RunUntil([&] {
            if (!MainModel::inCutscene)
                body->SetVelocity({6, body->velocity().y});
            return MainModel::inCutscene;
        }));
    }

    std::vector<bool> inputs;
    int readies = 0;
    std::vector<Subscription> subs;
};

TEST_F(CutsceneScenarioTest, ATriggerKeyPlaysTheCutsceneOnceAndGivesTheControlsAndHudBackAtItsEnd) {
    // The test compares the music before, during and after the cutscene, so a sound manager has to
    // exist before the level opens.
    if (!Scene::Get().FindObjectOfType<SoundManager>())
        CreateObject("sound")->AddComponent<SoundManager>();
    OpenLevel(1);
    ASSERT_TRUE(HudShown());
    ASSERT_TRUE(SoundManager::IsMusicOn());
    int transitions = 0;
    subs.push_back(CutsceneHooks::SubscribeTransition([&](bool, float, bool) { ++transitions; }));

    GameController::DoTrigger(BRIDGE_KEY, true, {});
    // The timeline does not have to run in the frame of the key, so up to 120 steps are allowed
    // for the lead-in.
    ASSERT_TRUE(RunUntil(([&] { return Playing(); }), 120));
    EXPECT_TRUE(MainModel::inCutscene);
    EXPECT_FALSE(ControlsOn());
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(SkipButton()->gameObject().activeSelf()) << "no skip on a first viewing";
    EXPECT_FALSE(SoundManager::IsMusicOn()) << "the music falls silent";

    // The key again while it plays starts nothing new.
    RunFor(1);
    // Taken after a second of play, so a restart would show: three steps into a new run the time
    // would still be below this value.
    const double at = Director()->time();
    GameController::DoTrigger(BRIDGE_KEY, true, {});
    Step(3);
    EXPECT_EQ(transitions, 1);
    EXPECT_GT(Director()->time(), at);

    ASSERT_TRUE(RunUntil([&] { return Sequencer() == nullptr; }, 60 * 12));
    // The sequencer may go before the controls, HUD and music are all back, so another second runs
    // before they are checked.
    RunFor(1);
    ExpectBackInPlay();
    EXPECT_TRUE(SoundManager::IsMusicOn());
    // The default of 1 lets a setting that was never stored pass too. What must not happen is the
    // silence of the cutscene being saved as the player's choice.
    EXPECT_EQ(Storage::Current().GetInt("music-setting", 1), 1) << "the player's switch was never touched";
    EXPECT_TRUE(Played(BRIDGE_TIMELINE));
    EXPECT_EQ(Storage::Current().GetString("played-cutscene", ""), BRIDGE_TIMELINE);

    // Gone once played: the key does nothing any more.
    GameController::DoTrigger(BRIDGE_KEY, true, {});
    // The steps give a wrongly started cutscene time to show itself before its absence is checked.
    Step(5);
    EXPECT_FALSE(MainModel::inCutscene);
    EXPECT_EQ(transitions, 1) << "only the start of the one cutscene";
}

TEST_F(CutsceneScenarioTest, ASeenCutsceneIsSkippedByHoldingTheButtonUntilItsBarFills) {
    // Saved before the level opens, so the cutscene already counts as seen when its key arrives.
    PlayerPrefController::SaveAllPlayedCutscene(BRIDGE_TIMELINE);
    OpenLevel(1);
    GameController::DoTrigger(BRIDGE_KEY, true, {});
    ASSERT_TRUE(RunUntil(([&] { return Playing(); }), 120));
    CutsceneFastForward* skip = SkipButton();
    ASSERT_TRUE(skip->gameObject().activeSelf()) << "seen before: the button shows";
    const float hold = skip->m_condition;

    // Let go just before the bar fills: nothing happens and the bar starts again from empty.
    skip->OnPointerDown({});
    // The hold time comes from the button itself, so nine tenths of it must give a fill near 0.9
    // whatever its length.
    RunFor(hold * 0.9);
    EXPECT_NEAR(skip->fill(), 0.9f, 0.05f);
    skip->OnPointerUp({});
    // The emptied bar is read one step after the release, not straight after the call.
    Step();
    EXPECT_EQ(skip->fill(), 0.f);
    EXPECT_FALSE(skip->skiped());
    ASSERT_NE(Sequencer(), nullptr);

    skip->OnPointerDown({});
    // The extra 0.05 s carries the hold past the threshold even if the last frame falls slightly
    // short of it.
    RunFor(hold + 0.05);
    EXPECT_TRUE(skip->skiped());
    skip->OnPointerDown({});
    EXPECT_FALSE(skip->skiping()) << "one skip each time the button shows";
    // The cover closes, the timeline jumps to just before its finish and the bars open: sooner than the
    // three seconds of timeline still to play.
    const double skipped = Time::time();
    const double left = Director()->duration() - Director()->time();
    // Guards the timing check below. With more than 2.5 s of timeline left, an end within 2 s can
    // come only from the skip and not from the cutscene running out.
    ASSERT_GT(left, 2.5);
    ASSERT_TRUE(RunUntil([&] { return Sequencer() == nullptr; }, 60 * 4));
    EXPECT_LT(Time::time() - skipped, 2.0);
    RunFor(1);
    ExpectBackInPlay();
    EXPECT_FALSE(SkipButton()->gameObject().activeSelf());
}

TEST_F(CutsceneScenarioTest, AHeartLostMidCutsceneEndsItAndGivesThePlayerBack) {
    OpenLevel(1);
    GameController::DoTrigger(BRIDGE_KEY, true, {});
    ASSERT_TRUE(RunUntil(([&] { return Playing(); }), 120));
    RunFor(1);
    // The argument is a change, not a new total: the level starts with three hearts and the check
    // below expects two.
    GameController::UpdateHealth(-1);
    ASSERT_TRUE(RunUntil([&] { return Sequencer() == nullptr; }, 60 * 2));
    RunFor(1);
    ExpectBackInPlay();
    EXPECT_EQ(MainModel::gameInfo->health, 2);
    EXPECT_FALSE(Played(BRIDGE_TIMELINE)) << "not seen to its end";
}

TEST_F(CutsceneScenarioTest, TheBoardsAnswerOrItsCountdownDecidesHowTheCutsceneGoesOn) {
    enum class Answer { Ok, Cancel, Wait };
    struct Case {
        const char* name;
        Answer answer;
        bool endsEarly;
    };
    // The countdown shares its outcome with Cancel, so both expect the early finish, and OK alone
    // lets the timeline play on.
    const Case cases[] = {{"OK goes on", Answer::Ok, false},
                          {"Cancel ends it early", Answer::Cancel, true},
                          {"the countdown cancels", Answer::Wait, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these resets the last pass would answer for this one: the ready wait would end
        // at once, and an old switch would make the controls look on.
        readies = 0;
        inputs.clear();
        OpenLevel(0);
        WalkIntoTheTrigger();
        CutSceneUI* board = Board();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(RunUntil([&] { return board->shown(); }, 60 * 5));
        EXPECT_TRUE(Director()->IsRootPaused()) << "the board pauses the cutscene";
        // The bar's parent is what gets shown or hidden, so that is the object asked.
        Image* bar = board->m_timeProgress.Get();
        ASSERT_TRUE(bar->gameObject().parent()->activeSelf()) << "a board with a countdown shows its bar";
        // The timeline is paused here, so this value serves both to prove the pause and, after OK,
        // to prove that time moves again.
        const double time = Director()->time();

        if (c.answer == Answer::Wait) {
            // The bar empties over the board's six seconds, the panel goes, and Cancel follows a second on.
            RunFor(3);
            // Three of the six seconds are gone, which leaves half the bar.
            EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
            EXPECT_EQ(Director()->time(), time) << "paused while the board waits";
            // Brings the wait to 6.05 s, just past empty. The panel is hidden by then, but the
            // sequencer must still be in Begin, as the cancel is due a second later.
            RunFor(3.05);
            EXPECT_FALSE(board->shown());
            EXPECT_EQ(Sequencer()->state(), ObjectActions::State::Begin);
            RunFor(1);
        } else {
            RunFor(1);
            (c.answer == Answer::Ok ? board->m_buttonOk : board->m_buttonCancel).Get()->Press();
            EXPECT_FALSE(board->shown());
        }
        // The answer is given a step to reach the sequencer before its state is read.
        Step();
        EXPECT_EQ(Sequencer()->state(),
                  c.endsEarly ? ObjectActions::State::BeginFinish : ObjectActions::State::Begin);
        if (!c.endsEarly) {
            RunFor(0.5);
            EXPECT_GT(Director()->time(), time) << "the cutscene plays on";
            EXPECT_FALSE(Overlay()->isClose());
        } else {
            // The cover needs time to close, so it is checked 1.5 s after the early finish began.
            RunFor(1.5);
            EXPECT_TRUE(Overlay()->isClose()) << "the rest plays behind the cover";
        }
        ASSERT_TRUE(RunUntil([&] { return Sequencer() == nullptr; }, 60 * 10));
        RunFor(1);
        ExpectBackInPlay();
        EXPECT_FALSE(Overlay()->isClose());
    }
}

TEST_F(CutsceneScenarioTest, ARewardedAnswerHoldsTheCountdownUntilTheVideoResolves) {
    // A style the table does not hold draws as the first one.
    RemoteConfig::buttonCutsceneStyle = 7;
    bool videoShowing = false;
    AdsHooks::Action reward;
    // The hook plays no video. It keeps the reward callback and marks a video as showing, which
    // leaves the test to decide when the video closes and whether it pays out.
    AdsHooks::showVideoReward = [&](const std::string& placement, AdsHooks::Action onReward) {
        EXPECT_EQ(placement, CutSceneUI::PLACEMENT);
        videoShowing = true;
        reward = std::move(onReward);
    };
    AdsHooks::isVideoShowing = [&] { return videoShowing; };
    OpenLevel(0);
    // Set before the hero reaches the trigger, so the board is a rewarded one when it opens.
    Scene::Get().FindObjectOfType<CutSceneBoardTrigger>()->m_showAds = true;
    WalkIntoTheTrigger();
    CutSceneUI* board = Board();
    ASSERT_TRUE(RunUntil([&] { return board->shown(); }, 60 * 5));
    EXPECT_TRUE(board->m_iconAds.Get()->activeSelf());
    Image* bar = board->m_timeProgress.Get();
    EXPECT_EQ(bar->sprite, config->buttonStyleConfig.styles[0].processSprite);

    // A video that closes unrewarded: the countdown takes up where it stopped.
    RunFor(2);
    board->m_buttonOk.Get()->Press();
    // Two of six seconds have run, so the bar stands near 0.67 with about four seconds left. The
    // eight seconds that follow would empty it if the video did not hold it.
    const float held = bar->fillAmount;
    RunFor(8);
    EXPECT_TRUE(board->shown()) << "the countdown waits for the video";
    EXPECT_NEAR(bar->fillAmount, held, 0.01f);
    videoShowing = false;
    // Three seconds take another half of the bar, from about 0.67 to 0.17. That is clearly below
    // the held value, yet not empty, so the board is still up.
    RunFor(3);
    EXPECT_TRUE(board->shown());
    EXPECT_LT(bar->fillAmount, held - 0.4f);

    // Asked again, and this time the reward comes: OK goes on.
    board->m_buttonOk.Get()->Press();
    videoShowing = true;
    // About one second of countdown remains, so a board still shown after five seconds proves that
    // the second video holds it as well.
    RunFor(5);
    EXPECT_TRUE(board->shown());
    videoShowing = false;
    // The reward arrives after the video has closed, and the board must hide within this call,
    // before another step runs.
    reward();
    EXPECT_FALSE(board->shown());
    Step();
    // Begin, and not BeginFinish, is what tells OK from a cancel here.
    EXPECT_EQ(Sequencer()->state(), ObjectActions::State::Begin);
    EXPECT_FALSE(Director()->IsRootPaused());
    ASSERT_TRUE(RunUntil([&] { return Sequencer() == nullptr; }, 60 * 10));
    RunFor(1);
    ExpectBackInPlay();
}

// The level's controls as the player drives them: the shipped control panel under a 1920x1080 canvas, keys,
// a game controller through the SDL translation, the mouse and fingers on the on-screen buttons. Each test
// reads which actions were raised in which frame.
#include "platform/util/ContentPaths.h"
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "level/GameController.h"
#include "level/InputController.h"
#include "level/LevelInputRegistration.h"
#include "level/LevelPlayHooks.h"
#include "level/TouchControlsVisibility.h"
#include "platform/device/Device.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/scene/Transform.h"
#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"
#include "platform/template/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SkeletonGraphic.h"
#include "support/UiFixture.h"

#include <fstream>
#include <sstream>

using namespace platform;
using Actions = std::vector<std::string>;

namespace {
// Builds the control panel from its JSON template, feeds it queued keys, SDL controller events,
// mouse and touch input, and compares the names of the actions raised in a frame with an expected
// list. The controller's events are static, so the fixture can subscribe before a panel exists;
// each handler appends a name to one shared list. A test builds the panel, queues input and then
// runs a frame, because the input takes effect in the frame that follows it. The order of the
// names within a frame is part of what is checked.
std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::string(platform::SourceContentDir()) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Screen pixels of the shipped buttons' centres on a 1920x1080 screen.
const Vec2 LEFT{190, 890}, RIGHT{460, 890}, JUMP{1730, 870}, FIGHT{1450, 910}, DASH{1590, 650};
} // namespace

// Holds the parsed template, the recorded actions of the current frame and the subscriptions that
// fill them. The controller pointer belongs to the panel built last and dies with its canvas.
class InputControllerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Storage::SetCurrent(SqliteKvStore::OpenInMemory());
        // The component types are registered before the template is read, since the panel made
        // from it must carry an InputController.
        RegisterLevelInputComponents();
        GameObject* source = Templates::FromText(ReadContent("ui/controls.json"), "controls.json");
        ASSERT_NE(source, nullptr);
        m_template = source;
        Record(InputController::leftAction, "left");
        Record(InputController::rightAction, "right");
        Record(InputController::jumpAction, "jump");
        Record(InputController::releaseMove, "release");
        Record(InputController::fightAction, "fight");
        Record(InputController::fightExitAction, "fightExit");
        Record(InputController::dashAction, "dash");
        // Triggers carry a key and a state, so both go into the recorded text: key "key-test" with
        // state true becomes "trigger key-test on".
        m_subs.push_back(GameController::triggerEvent.Add([this](const std::string& key, bool state, auto&) {
            m_frame.push_back("trigger " + key + (state ? " on" : " off"));
        }));
    }
    void TearDown() override {
        // The handlers write into this fixture, so they are dropped before the scene and the
        // storage go away.
        m_subs.clear();
        UiFixture::TearDown();
        Storage::SetCurrent(nullptr);
    }

    // The panel under a canvas, hidden and stopped until the level is ready, then shown.
    void BuildPanel(bool ready = true) {
        // A failed assertion here ends this helper but not the calling test. With ready set to
        // false the panel stays hidden and stopped, and the test calls ReadyPlay itself.
        GameObject* canvas = MakeCanvas();
        InstantiateOptions o;
        o.parent = canvas;
        GameObject* panel = Instantiate(*m_template, o);
        controller = panel->GetComponent<InputController>();
        ASSERT_NE(controller, nullptr);
        // The panel gets one frame of life before ReadyPlay, which is then answered by a panel
        // that has already started.
        Frame();
        if (ready) {
            GameController::ReadyPlay();
            Frame();
        }
    }

    // One frame; returns the actions raised in it, in order.
    Actions Next() {
        // The list is emptied before the frame, not after it, so the result holds nothing raised
        // between two calls, such as by the frame that BuildPanel ends with.
        m_frame.clear();
        Frame();
        return m_frame;
    }
    // Queues the button press and runs the frame that handles it; the mouse button stays down
    // until Release.
    Actions Press(Vec2 at) {
        MouseDown(at);
        return Next();
    }
    Actions Release(Vec2 at) {
        MouseUp(at);
        return Next();
    }
    // The path is taken from the scene's root, so it works while one canvas stands and needs the
    // panel to be named "controls".
    GameObject* Find(const char* path) { return scene().Find(std::string("canvas/controls/") + path); }

    InputController* controller = nullptr;

private:
    void Record(Event<>& action, std::string name) {
        // The name is captured by value because the handler outlives this call; the subscription
        // kept in the list holds the handler until TearDown.
        m_subs.push_back(action.Add([this, name] { m_frame.push_back(name); }));
    }
    GameObject* m_template = nullptr;
    Actions m_frame;
    std::vector<Subscription> m_subs;
};

TEST_F(InputControllerTest, EveryKeyAndControllerButtonRaisesItsActionOnTheFrameOfItsPress) {
    SdlInput sdl;
    // Each factory returns a function taking down or up, so the table can treat keys and
    // controller buttons alike.
    auto key = [](Key k) { return [k](bool down) { Input::QueueKey(k, down, InputSource::Keyboard); }; };
    // Controller buttons go through SdlInput as real SDL events, which covers the translation as
    // well as the controller. The translator is captured by reference and must outlive the table.
    auto pad = [&sdl](int button) {
        return [&sdl, button](bool down) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = Uint8(button);
            sdl.Translate(e);
        };
    };
    // The three lists are the frame of the press, each of the two frames after it, and the frame
    // of the release.
    struct Case {
        const char* name;
        std::function<void(bool)> press;
        Actions pressed, held, released;
    };
    const Actions R{"release"};
    // Direction keys repeat in every held frame and keep "release" away. The others act once, with
    // "release" in the same frame: jump comes before it, fight, dash and the triggers after it.
    const std::vector<Case> cases = {
        {"Left arrow", key(Key::Left), {"left"}, {"left"}, R},
        {"Right arrow", key(Key::Right), {"right"}, {"right"}, R},
        {"Up arrow", key(Key::Up), {"jump", "release"}, R, R},
        {"Space", key(Key::Space), {"jump", "release"}, R, R},
        {"S", key(Key::S), {"release", "fight"}, R, {"release", "fightExit"}},
        {"D", key(Key::D), {"release", "dash"}, R, R},
        {"O", key(Key::O), {"release", "trigger key-test on"}, R, R},
        {"P", key(Key::P), {"release", "trigger key-test off"}, R, R},
        {"D-pad left", pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), {"left"}, {"left"}, R},
        {"D-pad right", pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {"right"}, {"right"}, R},
        {"South button", pad(SDL_CONTROLLER_BUTTON_A), {"jump", "release"}, R, R},
        {"West button", pad(SDL_CONTROLLER_BUTTON_X), {"release", "fight"}, R, {"release", "fightExit"}},
        {"East button", pad(SDL_CONTROLLER_BUTTON_B), {"release", "dash"}, R, R},
    };
    BuildPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An idle frame first shows that the previous case left no key down and no hold standing.
        EXPECT_EQ(Next(), R) << "nothing held";
        c.press(true);
        EXPECT_EQ(Next(), c.pressed);
        EXPECT_EQ(Next(), c.held);
        EXPECT_EQ(Next(), c.held) << "a held key repeats only the direction";
        c.press(false);
        EXPECT_EQ(Next(), c.released);
    }
}

TEST_F(InputControllerTest, EveryOnScreenButtonRaisesItsActionOnTheFrameOfThePressOrRelease) {
    // Stored before the panel is built, because the dash button appears only when this value is
    // not zero; without it the press at DASH would find no button.
    Storage::Current().SetInt(InputController::FIRST_BOSS_KILLED, 1);
    struct Case {
        const char* name;
        Vec2 at;
        Actions pressed, held, released;
    };
    const Actions R{"release"};
    // A click is heard before the frame's "release", so fight and dash come first here, while from
    // the keys they come second.
    const std::vector<Case> cases = {
        {"left", LEFT, {"left"}, {"left"}, R},
        {"right", RIGHT, {"right"}, {"right"}, R},
        {"jump (once per press)", JUMP, {"jump", "release"}, R, R},
        {"fight (a click, on release)", FIGHT, R, R, {"fight", "release"}},
        {"dash (a click, on release)", DASH, R, R, {"dash", "release"}},
    };
    BuildPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Press plus one held frame is two frames, far below the 15 that turn a press on fight
        // into a hold, so letting go still counts as a click.
        EXPECT_EQ(Press(c.at), c.pressed);
        EXPECT_EQ(Next(), c.held);
        EXPECT_EQ(Release(c.at), c.released);
        EXPECT_EQ(Next(), R);
    }
}

TEST_F(InputControllerTest, AHoveringMouseMovesNothingAndAPressSlidingOffLetsGo) {
    BuildPanel();
    // Two frames at each place cover both the frame in which the pointer arrives and one in which
    // it rests there.
    for (Vec2 at : {LEFT, RIGHT, JUMP, FIGHT}) {
        MouseMove(at);
        EXPECT_EQ(Next(), Actions{"release"});
        EXPECT_EQ(Next(), Actions{"release"});
    }
    // Pressed on left, slid onto right, slid off onto empty screen, let go there.
    EXPECT_EQ(Press(LEFT), Actions{"left"});
    // The mouse button is still down, so sliding onto another button presses that one without a
    // new click.
    MouseMove(RIGHT);
    EXPECT_EQ(Next(), Actions{"right"});
    MouseMove({960, 300});
    EXPECT_EQ(Next(), Actions{"release"});
    EXPECT_EQ(Release({960, 300}), Actions{"release"});
}

TEST_F(InputControllerTest, TwoFingersOnLeftAndRightMoveLeftOnlyAndAHeldJumpJumpsOnce) {
    BuildPanel();
    // The finger on right is queued first, yet left wins: the choice does not follow the order of
    // the touches.
    Input::QueueTouch(1, PointerAction::Down, RIGHT);
    Input::QueueTouch(2, PointerAction::Down, LEFT);
    EXPECT_EQ(Next(), Actions{"left"});
    EXPECT_EQ(Next(), Actions{"left"});
    // With finger 2 gone the waiting finger 1 takes over in the same frame, with no "release"
    // between the directions.
    Input::QueueTouch(2, PointerAction::Up, LEFT);
    EXPECT_EQ(Next(), Actions{"right"});
    Input::QueueTouch(3, PointerAction::Down, JUMP);
    Input::QueueKey(Key::Space, true);
    EXPECT_EQ(Next(), (Actions{"right", "jump"})) << "the button and Space in one frame jump once";
    // Finger 3 and Space both stay down through these frames, so a jump that repeated while held
    // would show here.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Next(), Actions{"right"});
}

TEST_F(InputControllerTest, AHeldFightButtonStartsAndEndsAHoldWithoutAClick) {
    BuildPanel();
    EXPECT_EQ(Press(FIGHT), Actions{"release"});
    // Starts at 1 because the frame run by Press already counts towards the hold.
    int frames = 1;
    Actions a;
    // Counts the quiet frames and stops at the first different one, with 60 as a limit should no
    // hold begin. At 60 frames a second, 15 quiet frames make 0.25 s, and "fight" comes in the
    // next frame.
    while ((a = Next()) == Actions{"release"} && frames < 60)
        ++frames;
    EXPECT_EQ(a, (Actions{"release", "fight"}));
    EXPECT_EQ(frames, 15) << "a hold begins after 0.25 s of real time";
    EXPECT_TRUE(controller->isFightHeld());
    EXPECT_EQ(Next(), Actions{"release"});
    // A press that became a hold ends with "fightExit"; the click that a short press would give is
    // left out.
    EXPECT_EQ(Release(FIGHT), (Actions{"fightExit", "release"}));
    EXPECT_FALSE(controller->isFightHeld());
}

TEST_F(InputControllerTest, StoppedControlsRaiseNothingAndAHoldCutByAStopBlocksTheNextOne) {
    BuildPanel();
    MouseDown(FIGHT);
    Next();
    // Twenty frames are about 0.33 s, past the 0.25 s a hold needs.
    for (int i = 0; i < 20; ++i)
        Next(); // past the hold time: fight raised, hold kept
    ASSERT_TRUE(controller->isFightHeld());

    GameController::StopPlayer(false);
    // One key of each kind is pressed while stopped: a direction, jump, fight and dash. Even the
    // idle "release" must be missing.
    Input::QueueKey(Key::Left, true);
    Input::QueueKey(Key::Space, true);
    Input::QueueKey(Key::S, true);
    Input::QueueKey(Key::D, true);
    EXPECT_EQ(Next(), Actions{});
    EXPECT_EQ(Release(FIGHT), Actions{}) << "the hold's end is not heard while stopped";
    controller->DashOnClick();
    controller->FightOnclick();
    EXPECT_EQ(Next(), Actions{});
    // The keys go up before the controls resume, and the frame below takes that in, so the first
    // resumed frame is an idle one.
    for (Key k : {Key::Left, Key::Space, Key::S, Key::D})
        Input::QueueKey(k, false);
    Next();

    GameController::ResumePlayer();
    EXPECT_EQ(Next(), Actions{"release"});
    EXPECT_TRUE(controller->isFightHeld());
    MouseDown(FIGHT);
    // Twenty frames would be enough for a second "fight", but the flag left by the cut hold blocks
    // it until the release below clears it.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Next(), Actions{"release"}) << "the new hold is ignored while the old one stands";
    EXPECT_EQ(Release(FIGHT), (Actions{"fightExit", "release"}));
    EXPECT_FALSE(controller->isFightHeld());
}

TEST_F(InputControllerTest, OnPhonesTheButtonsNeedAFingerButTheKeysDoNot) {
    // The platform is set before the panel is built, so the panel runs as on a phone from its
    // first frame.
    Device::SetPlatform(PlatformKind::Android);
    BuildPanel();
    EXPECT_EQ(Next(), Actions{"release"});
    Input::QueueKey(Key::Right, true);
    EXPECT_EQ(Next(), Actions{}) << "no finger: no direction, and no release while a flag is set";
    // Right is still held here, so its flag goes on suppressing "release" while the jump gets
    // through without a finger.
    Input::QueueKey(Key::Space, true);
    EXPECT_EQ(Next(), Actions{"jump"});
    Input::QueueKey(Key::Space, false);
    Input::QueueKey(Key::Right, false);
    EXPECT_EQ(Next(), Actions{"release"});
    Input::QueueTouch(1, PointerAction::Down, LEFT);
    EXPECT_EQ(Next(), Actions{"left"});
}

TEST_F(InputControllerTest, ThePanelShowsAtReadyWithDashOnlyAfterTheFirstBoss) {
    // The value 2 shows that the dash button depends on the value being other than zero, not on
    // its being exactly 1.
    for (int killed : {0, 1, 2}) {
        SCOPED_TRACE(killed);
        Storage::Current().SetInt(InputController::FIRST_BOSS_KILLED, killed);
        BuildPanel(false);
        EXPECT_FALSE(controller->gameObject().activeSelf()) << "hidden until the level is ready";
        EXPECT_TRUE(controller->isStopped());
        EXPECT_EQ(Next(), Actions{});
        GameController::ReadyPlay();
        EXPECT_EQ(Next(), Actions{"release"});
        EXPECT_TRUE(Find("button-fight")->activeSelf());
        EXPECT_EQ(Find("button-dash")->activeSelf(), killed != 0);
        GameController::ActiveInput(false);
        EXPECT_FALSE(controller->gameObject().activeSelf());
        EXPECT_EQ(Next(), Actions{});
        // The canvas goes at once, so that the paths looked up in the next turn lead to the new
        // panel and not to this one.
        scene().DestroyImmediate(scene().Find("canvas"));
    }
}

TEST_F(InputControllerTest, TheTutorialHandPointsOnlyAtTheFightButton) {
    BuildPanel(false);
    GameObject* hand = Find("tutorial-hand");
    ASSERT_NE(hand, nullptr);
    GameController::ActivateInputTutorial(InputTutorialType::Click, InputTutorialTarget::Fight, true);
    EXPECT_FALSE(hand->activeSelf()) << "ignored while the panel is hidden";

    GameController::ReadyPlay();
    Frame();
    GameController::ActivateInputTutorial(InputTutorialType::Click, InputTutorialTarget::Jump, true);
    EXPECT_FALSE(hand->activeSelf()) << "shown and hidden at once";
    GameController::ActivateInputTutorial(InputTutorialType::Hold, InputTutorialTarget::Fight, true);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(hand->child(0)->activeSelf()) << "the hold's indicator";
    // World positions are compared, so the check does not depend on where the hand and the button
    // hang in the panel.
    const Vec3 at = hand->transform().position(), fight = Find("button-fight")->transform().position();
    EXPECT_NEAR(at.x, fight.x, 1e-3);
    EXPECT_NEAR(at.y, fight.y, 1e-3);
    GameController::ActivateInputTutorial(InputTutorialType::Hold, InputTutorialTarget::Fight, false);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(InputControllerTest, LevelObjectsHearMovesThroughTheSeam) {
    BuildPanel();
    int heard = 0;
    // The returned tokens own the subscriptions: the handler is heard for as long as they are
    // kept.
    std::vector<Subscription> tokens = InputHooks::SubscribeMoveInput([&] { ++heard; });
    Input::QueueKey(Key::Left, true);
    Input::QueueKey(Key::Up, true);
    Next();
    EXPECT_EQ(heard, 2) << "left and jump";
    // Left is still held and is raised again in the next frame, so a count that stays at 2 proves
    // that dropping the tokens ended the subscription.
    tokens.clear();
    Next();
    EXPECT_EQ(heard, 2);
}

TEST_F(InputControllerTest, TheButtonsFadeAfterAFewSecondsOfKeyPlayAndComeBackAtATouch) {
    BuildPanel();
    GameObject* panel = scene().Find("canvas/controls");
    ASSERT_NE(panel, nullptr);
    auto* visibility = panel->GetComponent<TouchControlsVisibility>();
    ASSERT_NE(visibility, nullptr);
    auto* group = panel->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(visibility->shown()) << "shown until the keys take over";

    // Running on the keyboard: shown for the first seconds, then faded out.
    Input::QueueKey(Key::Right, true);
    Next();
    // With the frame above this is just over 2 s of key play; the next loop brings it to about 4
    // s, so the buttons must start and finish fading between the two.
    for (int i = 0; i < 60 * 2; ++i)
        Next();
    EXPECT_TRUE(visibility->shown());
    for (int i = 0; i < 60 * 2; ++i)
        Next();
    EXPECT_FALSE(visibility->shown());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The key is let go first, so the "left" below is the work of the touch alone.
    Input::QueueKey(Key::Right, false);
    Next();

    // A touch on a faded button still moves the hero, and brings the buttons back.
    Input::QueueTouch(1, PointerAction::Down, LEFT);
    EXPECT_EQ(Next(), Actions{"left"});
    EXPECT_TRUE(visibility->shown());
    // Half a second is enough for the buttons to return to full alpha.
    for (int i = 0; i < 30; ++i)
        Next();
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Input::QueueTouch(1, PointerAction::Up, LEFT);
    Next();
}

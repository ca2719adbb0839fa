/*
 * Gathers touch and key input into shared flags and raises the static control events from them.
 * Arrow keys and pointer handlers write the same direction flags, which Update reads once a frame;
 * the fight and dash button handlers raise their events directly. m_stop gates Update and those
 * direct handlers, and the game hub's events switch it through Stop, Resume, OnReadyPlay and
 * OnActive. The pointer handlers ignore m_stop, so the movement flags are cleared again on Resume
 * and on enabling.
 */
#include "level/InputController.h"

#include "core/CoreHooks.h"
#include "level/GameController.h"
#include "platform/anim/AnimationState.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Storage.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"

using platform::Event;
using platform::Input;
using platform::Key;
using platform::PointerEvent;

// Static, so subscribers need no reference to the panel and can subscribe before one exists.
Event<> InputController::leftAction;
Event<> InputController::rightAction;
Event<> InputController::releaseMove;
Event<> InputController::jumpAction;
Event<> InputController::fightAction;
Event<> InputController::fightExitAction;
Event<> InputController::dashAction;

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
// An event added to the class belongs in this list too, or its subscribers survive the reset.
const bool kReset = [] {
    platform::Statics::Register([] {
        for (Event<>* e :
             {&InputController::leftAction, &InputController::rightAction, &InputController::releaseMove,
              &InputController::jumpAction, &InputController::fightAction, &InputController::fightExitAction,
              &InputController::dashAction})
            e->Clear();
    });
    return true;
}();

// The level's trigger key the test keys O and P switch on and off.
constexpr const char* TEST_TRIGGER_KEY = "key-test";
} // namespace

void InputController::Awake() {
    // These subscriptions have to work while the object is inactive: readyPlayEvent is what shows
    // the panel that the last line of Awake hides.
    Listen(GameController::stopPlayerEvent, [this](bool isFinish) { Stop(isFinish); });
    Listen(GameController::resumePlayerEvent, [this] { Resume(); });
    Listen(GameController::readyPlayEvent, [this] { OnReadyPlay(); });
    Listen(GameController::activeInputEvent, [this](bool active) { OnActive(active); });
    Listen(GameController::activateInputTutorialEvent,
           [this](InputTutorialType type, InputTutorialTarget target, bool toActive) {
               OnActivateTutorial(type, target, toActive);
           });
    // Hidden and stopped until the level is ready.
    gameObject().SetActive(false);
}

// Drops movement held from before the panel was hidden, since its pointer exit or key release may
// not have reached a disabled object.
void InputController::OnEnable() {
    ClearMoveFlags();
    if (platform::GameObject* fight = m_buttonFight.Get())
        fight->SetActive(true);
}

void InputController::Start() {
    if (platform::GameObject* fight = m_buttonFight.Get())
        fight->SetActive(true);
    // Read once, at Start: a missing entry counts as 0 and hides the button, and a value stored
    // later does not show it on this instance.
    if (platform::GameObject* dash = m_buttonDash.Get())
        dash->SetActive(platform::Storage::Current().GetInt(FIRST_BOSS_KILLED, 0) != 0);
}

void InputController::ClearMoveFlags() {
    m_leftEnter = false;
    m_rightEnter = false;
    m_jumpEnter = false;
}

// On phones a flag can outlive its touch if no exit arrives; with zero touches the gate keeps such
// a flag from moving the hero. Other platforms pass freely, as a mouse or keyboard need not count
// as a touch.
bool InputController::TouchGateOpen() const {
    const platform::PlatformKind kind = platform::Device::Platform();
    if (kind == platform::PlatformKind::Android || kind == platform::PlatformKind::IOS)
        return Input::TouchCount() >= 1;
    return true;
}

void InputController::Update(float) {
    // m_videoShowing keeps its value through a stop, so a video seen before the stop and ended
    // during it is still noticed at the first update after Resume.
    if (m_stop)
        return;

    // Presses are handled before releases, so a tap that starts and ends within one frame leaves
    // its flag false and moves nothing.
    if (Input::GetKeyDown(Key::Left))
        m_leftEnter = true;
    if (Input::GetKeyDown(Key::Right))
        m_rightEnter = true;
    if (Input::GetKeyUp(Key::Left))
        m_leftEnter = false;
    if (Input::GetKeyUp(Key::Right))
        m_rightEnter = false;
    // The controls go off and on again as a rewarded video starts; a move key held all through it walks on
    // when it ends, as the player holding it expects, instead of waiting for a new press.
    const bool video = AdsHooks::IsVideoShowing();
    if (m_videoShowing && !video) {
        // GetKeyDown reports just the press, so a key held across the video is read by its current
        // state. The OR keeps a flag already set.
        m_leftEnter = m_leftEnter || Input::GetKey(Key::Left);
        m_rightEnter = m_rightEnter || Input::GetKey(Key::Right);
    }
    m_videoShowing = video;

    const bool gateOpen = TouchGateOpen();
    if (gateOpen) {
        // With both flags set only leftAction is raised; once left is let go, the next update
        // turns to right without a new press.
        if (m_leftEnter)
            leftAction.Raise();
        else if (m_rightEnter)
            rightAction.Raise();
    }
    // A held jump button jumps once: the flag waits for the next pointer enter.
    const bool touchJump = gateOpen && m_jumpEnter;
    // The gate applies to the button alone, so keys jump without a finger on the screen. Entering
    // the button gives one jump and clears the flag; later frames of the same hold give none until
    // the pointer leaves and enters again.
    if (touchJump || Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Up)) {
        jumpAction.Raise();
        m_jumpEnter = false;
    }

    // The keys are checked besides the flags because Resume clears the flags under a held arrow:
    // until that key is released, neither a direction nor releaseMove is raised for it.
    if (!m_rightEnter && !m_leftEnter && !Input::GetKey(Key::Left) && !Input::GetKey(Key::Right))
        releaseMove.Raise();

    if (Input::GetKeyDown(Key::O))
        GameController::DoTrigger(TEST_TRIGGER_KEY, true, {});
    if (Input::GetKeyDown(Key::P))
        GameController::DoTrigger(TEST_TRIGGER_KEY, false, {});

    // The fight key bypasses the button's hold flag.
    if (Input::GetKeyDown(Key::S))
        fightAction.Raise();
    if (Input::GetKeyUp(Key::S))
        fightExitAction.Raise();

    if (Input::GetKeyDown(Key::D))
        dashAction.Raise();
}

// The argument is ignored, so a finish stops the controls like any other stop. The panel stays
// visible, unlike after OnActive(false).
void InputController::Stop(bool) {
    m_stop = true;
    ClearMoveFlags();
}

// Cleared a second time because pointer handlers still set flags during a stop. A finger resting
// on a button has to leave and enter it again to count.
void InputController::Resume() {
    m_stop = false;
    ClearMoveFlags();
}

void InputController::OnReadyPlay() {
    m_stop = false;
    gameObject().SetActive(true);
}

// Hides the panel as well as stopping it. The flags need no clearing here, since OnEnable does it
// when the panel comes back.
void InputController::OnActive(bool active) {
    m_stop = !active;
    gameObject().SetActive(active);
}

void InputController::OnActivateTutorial(InputTutorialType tutorialType,
                                         InputTutorialTarget inputTutorialTarget, bool toActive) {
    if (!gameObject().activeSelf())
        return;
    platform::SkeletonGraphic* hand = m_tutorialHand.Get();
    if (!hand)
        return;
    platform::GameObject& handObject = hand->gameObject();
    handObject.SetActive(toActive);
    if (!toActive)
        return;
    platform::AnimationState* state = hand->animationState(); // none while the hand has no skeleton
    if (tutorialType == InputTutorialType::Click) {
        if (state)
            state->SetAnimation(0, "click1", true);
    } else {
        if (state)
            state->SetAnimation(0, "click3", true);
        if (platform::GameObject* indicator = handObject.child(0))
            indicator->SetActive(true);
    }
    // Only the fight button has a place for the hand.
    if (inputTutorialTarget != InputTutorialTarget::Fight) {
        handObject.SetActive(false);
        return;
    }
    // The position is copied once, so the hand does not follow a button that moves later. Without
    // a fight button the hand stays where it was.
    if (platform::GameObject* fight = m_buttonFight.Get())
        handObject.transform().SetPosition(fight->transform().position());
}

// Runs the same way on leaving and on returning, because a release made while the application is
// away may never arrive here. The layout is rebuilt at once instead of at the next layout pass.
void InputController::OnApplicationPause(bool) {
    ClearMoveFlags();
    if (auto* rect = GetComponent<platform::RectTransform>())
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// Movement follows enter and exit, not press and release, so a finger can slide from one direction
// button to the other without lifting.
void InputController::OnLeftPointerEnter(const PointerEvent&) {
    m_leftEnter = true;
}
void InputController::OnLeftPointerExit(const PointerEvent&) {
    m_leftEnter = false;
}
void InputController::OnRightPointerEnter(const PointerEvent&) {
    m_rightEnter = true;
}
void InputController::OnRightPointerExit(const PointerEvent&) {
    m_rightEnter = false;
}
void InputController::OnJumpPointerEnter(const PointerEvent&) {
    m_jumpEnter = true;
}
void InputController::OnJumpPointerExit(const PointerEvent&) {
    m_jumpEnter = false;
}

void InputController::FightOnclick() {
    if (m_stop)
        return;
    fightAction.Raise();
}

// m_fightEnter turns repeated enters into one hold: enter, enter, exit raises fightAction once and
// fightExitAction once. FightOnclick leaves the flag alone.
void InputController::FightEnter() {
    if (m_stop || m_fightEnter)
        return;
    m_fightEnter = true;
    fightAction.Raise();
}

// An exit with no counted enter raises nothing.
void InputController::FightExit() {
    if (m_stop || !m_fightEnter)
        return;
    m_fightEnter = false;
    fightExitAction.Raise();
}

void InputController::DashOnClick() {
    if (m_stop)
        return;
    dashAction.Raise();
}

// The strings are the keys the layout data uses, so a member can be renamed but its string has to
// stay.
void InputController::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_buttonFight", m_buttonFight);
    v.Field("m_buttonDash", m_buttonDash);
    v.Field("m_tutorialHand", m_tutorialHand);
}

// The layout binds buttons to handlers by these names; a handler left out cannot be found by name.
void InputController::Reflect(platform::TypeBuilder<InputController>& t) {
    t.Method("OnLeftPointerEnter", &InputController::OnLeftPointerEnter)
        .Method("OnLeftPointerExit", &InputController::OnLeftPointerExit)
        .Method("OnRightPointerEnter", &InputController::OnRightPointerEnter)
        .Method("OnRightPointerExit", &InputController::OnRightPointerExit)
        .Method("OnJumpPointerEnter", &InputController::OnJumpPointerEnter)
        .Method("OnJumpPointerExit", &InputController::OnJumpPointerExit)
        .Method("FightOnclick", &InputController::FightOnclick)
        .Method("FightEnter", &InputController::FightEnter)
        .Method("FightExit", &InputController::FightExit)
        .Method("DashOnClick", &InputController::DashOnClick);
}

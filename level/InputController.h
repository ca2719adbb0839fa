#pragma once
// The level's controls: the component on the HUD's control panel. It turns the on-screen buttons (left,
// right, jump, fight, dash) and the keys Left, Right, Up, Space, D, O, P and S into seven static control
// actions that the hero and a few level objects subscribe to. A game controller reaches it through the same
// keys (stick and D-pad are the arrows, South jumps, West fights, East dashes) and the mouse presses the
// on-screen buttons as one finger would.
//
// Each frame, unless stopped: the arrow keys set and clear the direction flags; the direction action (left
// before right); one jump for a new press of the jump button, Space or Up; releaseMove while no direction is
// held; the test keys O and P; S down and up for fight; D for dash. On Android and iOS the direction and
// the button jump are read only while a finger is on the screen.
#include "core/GameEnums.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/ui/UiTypes.h"

namespace platform {
class SkeletonGraphic;
}

class InputController : public platform::Component {
public:
    // The key-value entry that shows the dash button once the first boss is beaten (read only).
    static constexpr const char* FIRST_BOSS_KILLED = "first-boss-killed";

    // Raised every frame while left is held (left wins over right).
    static platform::Event<> leftAction;
    // Raised every frame while right is held and left is not.
    static platform::Event<> rightAction;
    // Raised every frame while neither direction is held.
    static platform::Event<> releaseMove;
    // Once per jump press.
    static platform::Event<> jumpAction;
    // Fight click, fight hold start, S down.
    static platform::Event<> fightAction;
    // Fight hold end, S up.
    static platform::Event<> fightExitAction;
    // Dash click, D down.
    static platform::Event<> dashAction;

    // Designer references.
    platform::Ref<platform::GameObject> m_buttonFight;
    platform::Ref<platform::GameObject> m_buttonDash;
    // The tutorial hand; its first child is the extra indicator of the hold tutorial.
    platform::Ref<platform::SkeletonGraphic> m_tutorialHand;

    // Hub handlers.
    void Stop(bool isFinish);
    void Resume();
    void OnReadyPlay();
    void OnActive(bool active);
    void OnActivateTutorial(InputTutorialType tutorialType, InputTutorialTarget inputTutorialTarget,
                            bool toActive);

    // Button handlers, bound in the control panel's layout. The pointer ones set their flags even while
    // stopped; the others do nothing while stopped.
    void OnLeftPointerEnter(const platform::PointerEvent& e);
    void OnLeftPointerExit(const platform::PointerEvent& e);
    void OnRightPointerEnter(const platform::PointerEvent& e);
    void OnRightPointerExit(const platform::PointerEvent& e);
    void OnJumpPointerEnter(const platform::PointerEvent& e);
    void OnJumpPointerExit(const platform::PointerEvent& e);
    void FightOnclick();
    void FightEnter();
    void FightExit();
    void DashOnClick();

    // What the controls hold now (the state summary and tests read it).
    bool isStopped() const { return m_stop; }
    bool isFightHeld() const { return m_fightEnter; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<InputController>& t);

private:
    void ClearMoveFlags();
    bool TouchGateOpen() const;

    bool m_stop = true;
    bool m_leftEnter = false;
    bool m_rightEnter = false;
    bool m_jumpEnter = false;
    bool m_fightEnter = false;
    bool m_videoShowing = false; // a rewarded video was up at the last update
};

#pragma once
// The level's controls: turns the on-screen buttons and the keys into seven static control actions that the
// hero and a few level objects subscribe to.
#include "platform/event/Event.h"
#include "platform/scene/Component.h"

class InputController : public platform::Component {
public:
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
};

#include "level/InputController.h"

using platform::Event;

Event<> InputController::leftAction;
Event<> InputController::rightAction;
Event<> InputController::releaseMove;
Event<> InputController::jumpAction;
Event<> InputController::fightAction;
Event<> InputController::fightExitAction;
Event<> InputController::dashAction;

namespace {
const bool kReset = [] {
    platform::Statics::Register([] {
        for (Event<>* e : {&InputController::leftAction, &InputController::rightAction, &InputController::releaseMove,
                           &InputController::jumpAction, &InputController::fightAction,
                           &InputController::fightExitAction, &InputController::dashAction})
            e->Clear();
    });
    return true;
}();
} // namespace

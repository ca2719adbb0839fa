/*
 * Holds the static events that link the parts of a cutscene, and forwards each operation to its
 * event. InstallHooks puts some of them behind the CutsceneHooks functions, so callers of those
 * seams share the same subscriber lists. Finish also changes game state and may report an action.
 * The events are static and outlive any single scene, so a callback registered with
 * platform::Statics empties their subscriber lists.
 */
#include "level/CutSceneController.h"

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/MainModel.h"
#include "level/LevelPlayHooks.h"
#include "platform/event/Event.h"

using platform::Event;
using platform::Subscription;
using C = CutSceneController;

Event<bool, float, bool> C::transitionEvent;
Event<> C::nextActionEvent;
Event<bool> C::pauseEvent;
Event<bool, const std::vector<std::string>&> C::activeGroupEvent;
Event<const std::string&, const std::string&, const std::string&, bool, int, bool> C::boardEvent;
Event<bool> C::boardResultEvent;
Event<> C::beginFinishEvent;
Event<> C::finishEvent;
Event<float> C::updateSpeedEvent;
Event<bool> C::activateFastForwardEvent;
Event<> C::skipCutsceneEvent;

// The subscribe hooks pass on what Add returns, so the caller holds the subscription, not the hub.
void C::InstallHooks() {
    CutsceneHooks::subscribeTransition = [](CutsceneHooks::TransitionHandler h) {
        return transitionEvent.Add(std::move(h));
    };
    CutsceneHooks::subscribeFinish = [](std::function<void()> h) { return finishEvent.Add(std::move(h)); };
    CutsceneHooks::subscribeActivateFastForward = [](std::function<void(bool)> h) {
        return activateFastForwardEvent.Add(std::move(h));
    };
    CutsceneHooks::nextCutSceneAction = [] { NextCutSceneAction(); };
}

void C::DoCutSceneTransition(bool isFull, float duration, bool finish) {
    transitionEvent.Raise(isFull, duration, finish);
}
void C::NextCutSceneAction() {
    nextActionEvent.Raise();
}
void C::PauseCutScene(bool pause) {
    pauseEvent.Raise(pause);
}
void C::ActiveGroups(bool active, const std::vector<std::string>& groups) {
    activeGroupEvent.Raise(active, groups);
}
void C::ActiveBoard(const std::string& message, const std::string& textOk, const std::string& textCancel,
                    bool showAds, int timeWait, bool hasToPause) {
    boardEvent.Raise(message, textOk, textCancel, showAds, timeWait, hasToPause);
}
void C::DoBoardResult(bool isOk) {
    boardResultEvent.Raise(isOk);
}
// Only announces the ending: MainModel::inCutscene stays as it is until Finish.
void C::BeginFinish() {
    beginFinishEvent.Raise();
}
void C::Finish() {
    // Cleared before the event, so subscribers to the finish already find the game outside a
    // cutscene.
    MainModel::inCutscene = false;
    finishEvent.Raise();
    const ConfigLoader* config = ConfigLoader::Instance();
    // Checked after the event, so the report uses gameInfo as the subscribers leave it. A running
    // level number of 1 sends "1_0".
    if (config && config->mapLevel() == 0 && MainModel::gameInfo) {
        const GameInfo& info = *MainModel::gameInfo;
        TrackingHooks::IngameAction(std::to_string(config->GetFakeLevelIndex(info.level, info.world)) + "_0");
    }
}
void C::UpdateCutsceneSpeed(float value) {
    updateSpeedEvent.Raise(value);
}
void C::ActivateFastForward(bool toActive) {
    activateFastForwardEvent.Raise(toActive);
}
void C::SkipCutscene() {
    skipCutsceneEvent.Raise();
}

namespace {
// The constant exists for its initialiser, which registers the reset once at program start. An
// event added to the hub needs a line here too, or its subscribers survive the reset.
const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        C::transitionEvent.Clear();
        C::nextActionEvent.Clear();
        C::pauseEvent.Clear();
        C::activeGroupEvent.Clear();
        C::boardEvent.Clear();
        C::boardResultEvent.Clear();
        C::beginFinishEvent.Clear();
        C::finishEvent.Clear();
        C::updateSpeedEvent.Clear();
        C::activateFastForwardEvent.Clear();
        C::skipCutsceneEvent.Clear();
    });
    return true;
}();
} // namespace

#pragma once
// The cutscene hub: the sequencers, their choice boards, the board panel, the cover overlay and the level
// view talk through these events. Each operation only raises its event (nothing happens without a
// subscriber), except Finish, which also ends the cutscene for the rest of the game.
#include <string>
#include <vector>

#include "platform/event/Event.h"

class CutSceneController {
public:
    static platform::Event<bool, float, bool> transitionEvent; // isFull, duration, finish
    static platform::Event<> nextActionEvent;
    static platform::Event<bool> pauseEvent;
    static platform::Event<bool, const std::vector<std::string>&> activeGroupEvent; // active, groups
    // message, textOk, textCancel, showAds, timeWait (seconds, 0 or less: none), hasToPause
    static platform::Event<const std::string&, const std::string&, const std::string&, bool, int, bool>
        boardEvent;
    static platform::Event<bool> boardResultEvent; // isOk
    static platform::Event<> beginFinishEvent;
    static platform::Event<> finishEvent;
    static platform::Event<float> updateSpeedEvent;
    static platform::Event<bool> activateFastForwardEvent; // toActive
    static platform::Event<> skipCutsceneEvent;

    // Puts the hub into the level rules' cutscene seams (the overlay and the level view reach it there).
    // Installing twice changes nothing.
    static void InstallHooks();

    static void DoCutSceneTransition(bool isFull, float duration, bool finish);
    static void NextCutSceneAction();
    static void PauseCutScene(bool pause);
    static void ActiveGroups(bool active, const std::vector<std::string>& groups);
    static void ActiveBoard(const std::string& message, const std::string& textOk,
                            const std::string& textCancel, bool showAds, int timeWait, bool hasToPause);
    static void DoBoardResult(bool isOk);
    static void BeginFinish();
    // Clears the cutscene flag, raises finishEvent and, while the player has not finished the first level,
    // sends the in-game action "<running level number>_0".
    static void Finish();
    static void UpdateCutsceneSpeed(float value);
    static void ActivateFastForward(bool toActive);
    static void SkipCutscene();
};

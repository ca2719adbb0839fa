#pragma once
// A choice board inside a cutscene's timeline: at its signal it puts a message with an OK and a Cancel
// button on the board panel, optionally pausing the cutscene, and turns the answer into an action: go on,
// switch on a group of the timeline's tracks (after a fast-forward when it did not pause), or end the
// cutscene early.
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class CutSceneBoardTrigger : public platform::Component {
public:
    enum class ActionType { Continue = 0, ActiveGroup = 1, Stop = 2 };

    // Speed of a non-pausing board's cutscene after OK, until its fast-end signal.
    static constexpr float FAST_SPEED = 3;

    std::string mesage; // empty hides the message box
    std::string textOk = "OK";
    std::string textCancel = "CANCEL"; // empty hides the Cancel button
    ActionType m_okAction = ActionType::Continue;
    ActionType m_cancelAction = ActionType::Stop;
    bool m_showAds = false; // OK asks for a rewarded video first
    int m_timeWaiting = -1; // seconds before the board answers Cancel by itself; 0 or less: never
    bool m_hasToPause = true;
    std::vector<std::string> okGroups;
    std::vector<std::string> cancelGroup;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<CutSceneBoardTrigger>& t);

    // Timeline signals.
    void OnTrigger();
    void OnFastEnd();
    void OnBoardResult(bool isOk);

    bool waiting() const { return m_trigger; }

private:
    platform::Routine IResetGroups();

    bool m_trigger = false;
    bool m_result = false;
};

EMBER_ENUM_NAMES(CutSceneBoardTrigger::ActionType, {"Continue", 0}, {"ActiveGroup", 1}, {"Stop", 2})

/*
 * Raises a choice board from a timeline signal and carries out the answer. OnTrigger marks this
 * trigger as waiting, sets the cutscene's pause state and sends the board through the
 * CutSceneController hub. The result comes back to OnBoardResult, which ends the cutscene, lets it
 * go on or switches on a group of tracks. When the board does not pause, the group waits for
 * OnFastEnd, which picks it by the answer kept in m_result.
 */
#include "level/CutSceneBoardTrigger.h"

#include "core/MainModel.h"
#include "level/CutSceneController.h"
#include "level/LevelPlayHooks.h"

using namespace platform;

void CutSceneBoardTrigger::VisitFields(FieldVisitor& v) {
    v.Field("mesage", mesage);
    v.Field("textOk", textOk);
    v.Field("textCancel", textCancel);
    v.Field("m_okAction", m_okAction);
    v.Field("m_cancelAction", m_cancelAction);
    v.Field("m_showAds", m_showAds);
    v.Field("m_timeWaiting", m_timeWaiting);
    v.Field("m_hasToPause", m_hasToPause);
    v.Field("okGroups", okGroups);
    v.Field("cancelGroup", cancelGroup);
}

void CutSceneBoardTrigger::Reflect(TypeBuilder<CutSceneBoardTrigger>& t) {
    t.Method("OnTrigger", &CutSceneBoardTrigger::OnTrigger);
    t.Method("OnFastEnd", &CutSceneBoardTrigger::OnFastEnd);
}

void CutSceneBoardTrigger::Awake() {
    Listen(CutSceneController::boardResultEvent, [this](bool isOk) { OnBoardResult(isOk); });
}

void CutSceneBoardTrigger::Start() {
    StartCoroutine(IResetGroups());
}

Routine CutSceneBoardTrigger::IResetGroups() {
    co_await NextFrame();
    // Neither choice's tracks play until the board is answered.
    CutSceneController::ActiveGroups(false, okGroups);
    CutSceneController::ActiveGroups(false, cancelGroup);
}

void CutSceneBoardTrigger::OnTrigger() {
    m_trigger = true;
    CutSceneController::PauseCutScene(m_hasToPause);
    CutSceneController::ActiveBoard(mesage, textOk, textCancel, m_showAds, m_timeWaiting, m_hasToPause);
}

void CutSceneBoardTrigger::OnBoardResult(bool isOk) {
    // The hub reports a result to every listening trigger; only one that is waiting acts, and it
    // acts once per board.
    if (!m_trigger)
        return;
    m_trigger = false;
    switch (isOk ? m_okAction : m_cancelAction) {
    case ActionType::Stop:
        CutSceneController::BeginFinish();
        break;
    case ActionType::Continue:
        CutSceneController::PauseCutScene(false);
        break;
    case ActionType::ActiveGroup: {
        m_result = isOk;
        auto saved = [isOk] {
            if (isOk && MainModel::gameInfo)
                LevelServiceHooks::CutsceneBoardSave(MainModel::gameInfo->level, MainModel::gameInfo->world);
        };
        if (m_hasToPause) {
            CutSceneController::ActiveGroups(true, isOk ? okGroups : cancelGroup);
            CutSceneController::PauseCutScene(false);
            saved();
        } else if (isOk) {
            // Only OK speeds the cutscene up; after Cancel it keeps its speed, and the cancel
            // group still comes on at OnFastEnd.
            CutSceneController::UpdateCutsceneSpeed(FAST_SPEED);
            saved();
        }
        break;
    }
    }
}

void CutSceneBoardTrigger::OnFastEnd() {
    // A pausing board has acted on its answer already, so this signal has nothing to add.
    if (m_hasToPause)
        return;
    CutSceneController::UpdateCutsceneSpeed(1);
    // m_result starts false, so without an OK the cancel group is chosen.
    CutSceneController::ActiveGroups(true, m_result ? okGroups : cancelGroup);
}

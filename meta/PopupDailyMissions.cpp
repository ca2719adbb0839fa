/*
 * Fills the mission rows at awake and again whenever the manager announces a roll-over, and
 * rewrites the countdown text from the manager on each update. The back and close buttons share
 * one handler, which does nothing while input is blocked.
 */
#include "meta/PopupDailyMissions.h"

#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Text.h"

using namespace platform;

void PopupDailyMissions::Awake() {
    m_popupType = PopupType::DailyMissions;
    PopupBase::Awake();
    InitRows();
    // The rows follow the manager's own roll-over, whatever the countdown happens to read.
    Listen(DailyMissionsManager::rolloverEvent, [this] { InitRows(); });
}

void PopupDailyMissions::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_missions", m_missions);
    v.Field("m_countdown", m_countdown);
}

void PopupDailyMissions::Reflect(TypeBuilder<PopupDailyMissions>& t) {
    t.Method("BackOnClick", &PopupDailyMissions::BackOnClick)
        .Method("CloseOnclick", &PopupDailyMissions::BackOnClick);
}

// The position in the vector is the slot number passed to Init. An unset reference is skipped
// without shifting the others, so the row at index 2 stays slot 2 even if index 1 is empty.
void PopupDailyMissions::InitRows() {
    for (size_t i = 0; i < m_missions.size(); ++i)
        if (DailyMissionUI* row = m_missions[i].Get())
            row->Init(int(i));
}

void PopupDailyMissions::Update(float dt) {
    PopupBase::Update(dt);
    if (Text* countdown = m_countdown.Get())
        countdown->text = DailyMissionsManager::GetCurrentCountDown();
}

void PopupDailyMissions::BackOnClick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::DailyMissions, true);
}

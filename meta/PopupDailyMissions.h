#pragma once
// The daily-missions popup of the home view: a row per mission slot and the time left until the next
// roll-over; the rows show the new missions as soon as the manager rolls them.
#include <vector>

#include "meta/DailyMissionUI.h"
#include "meta/PopupBase.h"

class PopupDailyMissions : public PopupBase {
public:
    std::vector<platform::Ref<DailyMissionUI>> m_missions; // slot order
    platform::Ref<platform::Text> m_countdown;

    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupDailyMissions>& t);

    void BackOnClick();
    void OnBack() override { BackOnClick(); }
    void InitRows();
};

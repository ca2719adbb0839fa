#pragma once
// The seven-day login calendar: one reward per calendar day, claimed in order, with a rewarded video that
// pays the day once more. After the seventh claim the calendar is over for good.
#include "meta/PopupBase.h"
#include "platform/routine/Routine.h"

class PopupDailyReward : public PopupBase {
public:
    static constexpr const char* KEY_COUNT = "daily-rewards-count"; // last claimed day index, -1 none
    static constexpr const char* KEY_TIME = "daily-rewards-time";   // local date of that claim, MM/dd/yyyy
    static constexpr int DAYS = 7;
    static constexpr float NO_THANKS_DELAY = 2;         // seconds of game time
    static constexpr float LAST_DAY_HEART_DELAY = 1.5f; // seconds of game time

    // A reward can be claimed now.
    static bool hasDailyReward();

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<PopupDailyReward>& t);

    void ClaimOnclick();
    void ClaimX2Onclick();
    void CloseDailyOnclick();

    int count() const { return m_count; }
    bool claimed() const { return m_claimed; }

private:
    void InitRewards();
    void ClaimReward(int ratio);
    void OnClaimX2();
    platform::Routine IShowNoThanks();

    int m_count = 0;
    bool m_claimed = false;
    // The day paid in this opening, waiting for its one doubling; -1 none.
    int m_toDouble = -1;
};

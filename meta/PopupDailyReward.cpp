/*
 * Runs the calendar from two stored values, the last claimed index and its date; the day on offer,
 * the marks and the buttons are derived from them in InitRewards. A claim pays through
 * ClaimReward, which writes both values, and the view is then rebuilt from the store. After a skin
 * day the popup closes at once. After other days it stays open with the paid index in m_toDouble,
 * and the doubling event pays that day again and closes it.
 */
#include "meta/PopupDailyReward.h"

#include "core/CoroutineHelper.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "meta/PopupUi.h"
#include "platform/device/WallClock.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/DateFormat.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {

struct DayReward {
    int coins, hearts;
};
// Day 7 pays its coins and its hearts; the hearts' banner follows the coins' a moment later.
constexpr DayReward REWARDS[PopupDailyReward::DAYS] = {{1000, 0}, {0, 2},  {0, 5},     {5000, 0},
                                                       {0, 5},    {0, 10}, {10000, 10}};

// Days 2 and 5 claim with their own button and offer no doubling.
bool IsSkinDay(int index) {
    return index == 1 || index == 4;
}

// Raises the banner event only; ClaimReward has already credited the hearts when it starts this
// routine.
Routine IDelayedHeartBanner(int hearts) {
    co_await Seconds(PopupDailyReward::LAST_DAY_HEART_DELAY);
    MainController::bonusHeartEvent.Raise(hearts);
}

} // namespace

bool PopupDailyReward::hasDailyReward() {
    KvStore& store = Storage::Current();
    // The stored index is zero-based, so the limit is 5 and a stored 6, the seventh claim, ends
    // the calendar whatever the date says.
    if (store.GetInt(KEY_COUNT, -1) > DAYS - 2)
        return false;
    const std::string stored = store.GetString(KEY_TIME);
    if (stored.empty())
        return true;
    const LocalDateTime now = WallClock::LocalNow();
    std::optional<LocalDateTime> last = DateFormat::ParseDate(stored);
    if (!last) {
        // A corrupt date counts as today and is erased, so the next query offers the reward.
        store.DeleteKey(KEY_TIME);
        store.Save();
        last = now;
    }
    return DateFormat::IsNewDay(*last, now);
}

void PopupDailyReward::Awake() {
    m_popupType = PopupType::DailyReward;
    PopupBase::Awake();
    if (GameObject* panel = gameObject().FindChild("panel"))
        if (RectTransform* rect = panel->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0, 100});
    KeepSubscription(MainController::claimX2DailyRewardEvent.Add([this] { OnClaimX2(); }));
}

void PopupDailyReward::Start() {
    InitRewards();
}

void PopupDailyReward::Reflect(TypeBuilder<PopupDailyReward>& t) {
    t.Method("ClaimOnclick", &PopupDailyReward::ClaimOnclick)
        .Method("ClaimX2Onclick", &PopupDailyReward::ClaimX2Onclick)
        .Method("CloseOnclick", &PopupDailyReward::CloseDailyOnclick);
}

void PopupDailyReward::InitRewards() {
    const bool has = hasDailyReward();
    // m_count is the day on offer, or the last claimed one when nothing is due. With 2 stored on a
    // new day it is 3: indexes 0 to 2 are masked and checked, 3 is open, 4 to 6 are locked. Once
    // that day is claimed the store holds 3 and nothing is due, so m_count stays 3 and that day
    // gets its check.
    m_count = Storage::Current().GetInt(KEY_COUNT, -1) + (has ? 1 : 0);
    GameObject* days = gameObject().Find("panel/days");
    for (size_t i = 0; days && i < days->childCount(); ++i) {
        GameObject* day = days->child(i);
        const int index = int(i);
        PopupUi::Show(day, "mask", index < m_count);
        PopupUi::Show(day, "lock", index > m_count);
        PopupUi::Show(day, "check", index < m_count || (index == m_count && !has));
    }
    const bool claimable = has && m_count < DAYS;
    PopupUi::Show(&gameObject(), "panel/button-claim-skin", claimable && IsSkinDay(m_count));
    PopupUi::Show(&gameObject(), "panel/button-claim", claimable && !IsSkinDay(m_count));
    m_claimed = !claimable;
}

void PopupDailyReward::ClaimOnclick() {
    if (InputBlocked() || m_claimed)
        return;
    // Kept aside because InitRewards recomputes m_count, while the end of this method still needs
    // the day that was paid.
    const int day = m_count;
    PopupUi::Show(&gameObject(), "panel/button-claim", false);
    PopupUi::Show(&gameObject(), "panel/button-claim-skin", false);
    if (!IsSkinDay(day)) {
        PopupUi::Show(&gameObject(), "panel/button-claim-x2", true);
        StartCoroutine(IShowNoThanks());
    }
    // Payment comes before the redraw, since InitRewards reads the index and date that ClaimReward
    // writes.
    ClaimReward(1);
    InitRewards();
    // Set after InitRewards, which assigns the flag itself from the stored state.
    m_claimed = true;
    if (IsSkinDay(day))
        MainController::ClosePopup(PopupType::DailyReward, true);
    else
        m_toDouble = day;
}

Routine PopupDailyReward::IShowNoThanks() {
    co_await Seconds(NO_THANKS_DELAY);
    PopupUi::Show(&gameObject(), "panel/button-nothanks", true);
}

void PopupDailyReward::ClaimReward(int ratio) {
    // m_count is -1 when no claim is stored and none is due, so the range is checked before it
    // indexes the table.
    if (m_count < 0 || m_count >= DAYS)
        return;
    const DayReward& reward = REWARDS[m_count];
    if (reward.coins > 0)
        MainController::BonusCoin(reward.coins * ratio);
    if (reward.hearts > 0) {
        // The delayed banner runs on CoroutineHelper and not on this popup, because OnClaimX2
        // closes the popup right after paying.
        if (reward.coins > 0) {
            // Everything is credited now; only the hearts' banner waits for the coins' to finish.
            if (MainController::UpdateHeart(reward.hearts * ratio))
                CoroutineHelper::NewCoroutine(IDelayedHeartBanner(reward.hearts * ratio));
        } else {
            MainController::BonusHeart(reward.hearts * ratio);
        }
    }
    KvStore& store = Storage::Current();
    // A doubling stores the same index a second time, so it does not move the calendar forward.
    store.SetString(KEY_TIME, DateFormat::FormatDate(WallClock::LocalNow()));
    store.SetInt(KEY_COUNT, m_count);
    store.Save();
}

void PopupDailyReward::ClaimX2Onclick() {
    if (InputBlocked() || m_toDouble < 0)
        return;
    // The callback captures nothing of the popup and only calls MainController; the payment itself
    // is made in OnClaimX2, which Awake subscribes to the claim event.
    AskVideo(PopupUi::ButtonAt(&gameObject(), "panel/button-claim-x2"), "WATCH_AD_DAILY_REWARD",
             [] { MainController::ClaimX2DailyReward(); });
}

void PopupDailyReward::OnClaimX2() {
    // One doubling per claim, of the day claimed in this opening.
    if (m_toDouble < 0)
        return;
    // ClaimReward pays the day in m_count, so the claimed index is put back first: day 1 gave 1000
    // coins at the claim and gives 1000 more here. m_toDouble is cleared before paying, so a
    // repeated event finds -1 and returns.
    m_count = m_toDouble;
    m_toDouble = -1;
    TrackingManager::DailyRewardX2();
    ClaimReward(1);
    PopupUi::Show(&gameObject(), "panel/button-claim-x2", false);
    InitRewards();
    m_claimed = true;
    MainController::ClosePopup(PopupType::DailyReward, true);
}

void PopupDailyReward::CloseDailyOnclick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::DailyReward, true);
}

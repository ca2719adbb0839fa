#pragma once
// The upgrades popup: the hero's eight passive skills sold one after another, each for stars, crystals or a
// number of rewarded videos, and once per owned skill a coin bonus for a video. Game time stands still while
// it is shown.
#include <string>
#include <vector>

#include "meta/PopupBase.h"
#include "meta/VideoOffer.h"
#include "platform/time/Time.h"

class UpgradeItem;

class PopupUpgrade : public PopupBase {
public:
    enum Currency { STARS = 0, CRYSTALS = 1, VIDEOS = 2 };
    static constexpr float NOTICE_TIME = 1.5f; // seconds of real time the out-of-order notice stays

    // Designer data: coins per bonus step; item i's bonus is this times (i + 1).
    int m_adCoinValue = 100;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupUpgrade>& t);

    void BuyOnClick(int currency);
    void WatchAdsCoinOnclick();
    void BackOnClick();
    void SelectItem(UpgradeItem* item);

    std::vector<UpgradeItem*> Items() const;
    // The first item whose skill is not owned; -1 when all are.
    int NextIndex() const;
    bool Unlocked(int index) const;
    int currentItem() const { return m_currentItem; }
    VideoOffer Videos(int index) const;
    int BonusCoins(int index) const { return m_adCoinValue * (index + 1); }

private:
    void Select(int index);
    void Unlock(int currency);
    void GetUpgrade(int index);
    void PurchaseSuccess();
    void ShowTotals();
    void ShowNotice();
    void HideBuyButtons();

    int m_currentItem = 0;
    bool m_watchedAds = false;
    bool m_noticeRunning = false;
    platform::TimeScale::PauseToken m_pause;
};

#pragma once
// One offer of the heart shop: a number of hearts for coins, or for a number of rewarded videos. Taken once
// per visit; the shop renews every offer when it opens.
#include "meta/VideoOffer.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class PopupShopHeart;

class HeartItemUI : public platform::Component {
public:
    static constexpr float MASK_SOLD_ALPHA = 0.5f;

    // Designer data.
    bool m_buyWithCoin = true;
    int m_condition = 0; // the coin price, or the videos needed
    int m_value = 1;     // hearts paid out

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<HeartItemUI>& t);

    void Init(bool soldOut, int index, PopupShopHeart* store);
    void GetOnClick();

    bool soldOut() const { return m_soldOut; }
    int index() const { return m_index; }
    VideoOffer Videos() const;

private:
    void BuyWithCoin();
    void WatchAdsComplete();
    void Claim(bool needToAddAmount);
    void MarkTaken();
    void UpdateTexts();
    void CreateCloneIcons();
    void Tracking() const;

    int m_index = 0;
    bool m_soldOut = false;
    PopupShopHeart* m_store = nullptr;
};

/*
 * Takes one heart offer from the tap to the payout. Init has to run first, as it sets the index
 * that selects the video counter and the shop that is told about the sale. GetOnClick then splits:
 * a coin offer pays in BuyWithCoin, while a video offer asks the shop for a video and counts it in
 * WatchAdsComplete. Both paths meet in MarkTaken and Claim, and m_soldOut blocks a second payout.
 */
#include "meta/HeartItemUI.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "meta/PopupShopHeart.h"
#include "meta/PopupUi.h"
#include "meta/RewardFlight.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

using namespace platform;

void HeartItemUI::VisitFields(FieldVisitor& v) {
    v.Field("m_buyWithCoin", m_buyWithCoin);
    v.Field("m_condition", m_condition);
    v.Field("m_value", m_value);
}

void HeartItemUI::Reflect(TypeBuilder<HeartItemUI>& t) {
    t.Method("GetOnClick", &HeartItemUI::GetOnClick);
}

// Built anew on each call, with the count kept by PlayerPrefController. The lambdas copy the index
// instead of holding this, so they do not depend on the item's lifetime.
VideoOffer HeartItemUI::Videos() const {
    const int index = m_index;
    return VideoOffer{[index] { return PlayerPrefController::GetAdsWatchedHeartItem(index); },
                      [index](int n) { PlayerPrefController::SetAdsWatchedHeartItem(index, n); },
                      m_condition};
}

// The store may be null: the item still draws itself and sells for coins, but a tap on a video
// offer does nothing and no icons fly.
void HeartItemUI::Init(bool soldOut, int index, PopupShopHeart* store) {
    m_index = index;
    m_soldOut = soldOut;
    m_store = store;
    PopupUi::SetText(&gameObject(), "value", "x" + std::to_string(m_value));
    UpdateTexts();
}

void HeartItemUI::UpdateTexts() {
    if (Image* fill = PopupUi::ImageAt(&gameObject(), "progress/fill"))
        fill->fillAmount = Videos().Progress();
    PopupUi::Show(&gameObject(), "progress", !m_buyWithCoin);
    // A coin price of 250 shows as "250" and a price of 0 leaves the string empty, which becomes
    // "Free"; a video offer shows its progress text.
    std::string condition;
    if (m_buyWithCoin && m_condition >= 2)
        condition = std::to_string(m_condition);
    else if (!m_buyWithCoin)
        condition = Videos().ProgressText();
    PopupUi::SetText(&gameObject(), "button-get/text", condition.empty() ? "Free" : condition);
    if (Image* mask = PopupUi::ImageAt(&gameObject(), "mask"))
        mask->color = Color{0, 0, 0, m_soldOut ? MASK_SOLD_ALPHA : 0.0f};
    PopupUi::Show(&gameObject(), "button-get", !m_soldOut);
    PopupUi::Show(&gameObject(), "sold-out", m_soldOut);
}

void HeartItemUI::GetOnClick() {
    if (m_soldOut || (m_store && m_store->InputBlocked()))
        return;
    if (!m_buyWithCoin) {
        if (Videos().Complete())
            return;
        // The item may be gone when the video ends, hence the Ref in the callback.
        if (m_store)
            m_store->AskVideo(PopupUi::ButtonAt(&gameObject(), "button-get"), "WATCH_AD_BUY_BOOSTER",
                              [self = Ref<HeartItemUI>(this)] {
                                  if (HeartItemUI* item = self.Get()) {
                                      item->WatchAdsComplete();
                                      item->Tracking();
                                  }
                              });
        return;
    }
    BuyWithCoin();
}

void HeartItemUI::BuyWithCoin() {
    if (!MainModel::CanAfford(MainModel::totalCoin, m_condition)) {
        MainController::OpenPopup(PopupType::WatchAds, true);
        return;
    }
    // A price of 0 skips the coin update. A refused payment returns before anything is marked as
    // taken.
    if (m_condition > 0 && !MainController::UpdateCoin(-m_condition))
        return;
    MarkTaken();
    Storage::Current().Save();
    // The hearts are added here, so Claim gets false and adds 0: an offer of 3 hearts gives 3, not
    // 6.
    MainController::UpdateHeart(m_value);
    Claim(false);
}

void HeartItemUI::WatchAdsComplete() {
    if (m_soldOut)
        return;
    VideoOffer videos = Videos();
    // With 3 videos needed, the first two only move the progress on; the third makes this true and
    // pays out.
    const bool complete = videos.CountVideo();
    UpdateTexts();
    if (complete) {
        MarkTaken();
        Claim(true);
    }
}

void HeartItemUI::MarkTaken() {
    // Set before UpdateTexts, which reads it to draw the mask and the sold-out mark.
    m_soldOut = true;
    if (m_store)
        m_store->UpdateSoldOut(m_index);
    UpdateTexts();
}

void HeartItemUI::Claim(bool needToAddAmount) {
    Storage::Current().Save();
    MainController::UpdateHeart(needToAddAmount ? m_value : 0);
    PopupUi::Show(&gameObject(), "button-get", false);
    PopupUi::Show(&gameObject(), "sold-out", true);
    CreateCloneIcons();
}

void HeartItemUI::CreateCloneIcons() {
    GameObject* icon = gameObject().FindChild("icon");
    GameObject* target = m_store ? m_store->destination() : nullptr;
    if (!icon || !target)
        return;
    // One clone per heart flies from the icon through a random point up to 200 units away on each
    // axis to the shop's destination. Random appear times keep the clones from moving as one.
    for (int i = 0; i < m_value; ++i) {
        InstantiateOptions options;
        options.parent = m_store ? &m_store->gameObject() : &gameObject();
        options.worldPosition = icon->transform().position();
        GameObject* clone = Instantiate(*icon, options);
        const Vec3 start = clone->transform().position();
        const Vec3 scatter =
            start + Vec3{float(Random::RangeInt(-200, 200)), float(Random::RangeInt(-200, 200)), 0};
        RewardFlightLeg leg;
        leg.appearTime = Random::RangeFloat(0.5f, 1.5f);
        leg.flyTime = 1;
        leg.vanishScale = 1.5f;
        RewardFlight::Fly(*clone, {start, scatter, target->transform().position()}, leg, nullptr, nullptr);
    }
}

void HeartItemUI::Tracking() const {
    static const char* const NAMES[] = {"GOLD_POTION_1", "GOLD_POTION_2", "MAGNET"};
    // An index outside the three names reports nothing.
    if (m_index >= 0 && m_index < 3)
        TrackingManager::WatchAdsBuyBooster(NAMES[m_index]);
}

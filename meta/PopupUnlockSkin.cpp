/*
 * Runs the timed combo offer from showing to claim or expiry. Start copies the offered pair,
 * derives the combo's title and starts two routines: one reveals the refusal button, the other
 * counts down. Both purchase paths end in GetCombo, which grants and selects the pair, sets
 * m_claimed and starts the delayed close. That flag is what keeps the countdown, late video
 * rewards and repeated presses from acting on a combo already taken.
 */
#include "meta/PopupUnlockSkin.h"

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "core/RemoteConfig.h"
#include "meta/CountdownText.h"
#include "meta/PopupUi.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/TrackingManager.h"

using namespace platform;

OfferTimer::Clock PopupUnlockSkin::clock;

// Built anew for each reading, so a clock replaced while the popup is open takes effect at the
// next tick.
OfferTimer PopupUnlockSkin::Timer() {
    return OfferTimer(KEY_START, KEY_LIFETIME, clock);
}

void PopupUnlockSkin::Awake() {
    m_popupType = PopupType::UnlockSkin;
    PopupBase::Awake();
    // Replaces the field's default of 3. It has to be read before Start, whose progress display
    // uses it as the number of videos needed.
    m_adsCondition = RemoteConfig::skinComboAdsCondition;
    if (GameObject* panel = gameObject().FindChild("panel"))
        if (RectTransform* rect = panel->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0, 0});
}

void PopupUnlockSkin::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_cost", m_cost);
    v.Field("m_weaponAndAnims", m_weaponAndAnims);
}

void PopupUnlockSkin::Reflect(TypeBuilder<PopupUnlockSkin>& t) {
    t.Method("BuyWithAds", &PopupUnlockSkin::BuyWithAds)
        .Method("BuyWithCoin", &PopupUnlockSkin::BuyWithCoin)
        .Method("NothankOnclick", &PopupUnlockSkin::NothankOnclick)
        .Method("CloseOnclick", &PopupUnlockSkin::NothankOnclick);
}

// The count is stored under the combo's title, so showcases with the same title share it. The
// title is copied into the callbacks, so the returned offer does not depend on the popup staying
// alive.
VideoOffer PopupUnlockSkin::Videos() const {
    const std::string hero = m_heroName;
    return VideoOffer{[hero] { return PlayerPrefController::GetAdsWatchedKeepCombo(hero); },
                      [hero](int n) { PlayerPrefController::SetAdsWatchedKeepCombo(hero, n); },
                      m_adsCondition};
}

void PopupUnlockSkin::Start() {
    m_skin = MainModel::availableSkinToUnlock;
    m_weapon = MainModel::availableWeaponToUnlock;
    // UpdateSkin must come before ShowProgress, because it sets the title under which the video
    // count is read.
    UpdateSkin();
    ShowProgress();
    // Half an offer is no offer: if either name is empty the popup closes, no routine starts and
    // the combo is not marked as shown.
    if (m_skin.empty() || m_weapon.empty()) {
        MainController::ClosePopup(PopupType::UnlockSkin, true);
        return;
    }
    MainModel::skinComboJustShowed = true;
    PopupUi::SetText(&gameObject(), "panel/button-coin/text", std::to_string(m_cost));
    StartCoroutine(IShowNoThanks());
    StartCoroutine(ICountdown());
}

void PopupUnlockSkin::UpdateSkin() {
    // The last showcase of the offered weapon names the combo; the first one stands in for an unknown weapon.
    if (!m_weaponAndAnims.empty())
        m_heroName = m_weaponAndAnims.front().heroName;
    for (const WeaponAndAnim& w : m_weaponAndAnims)
        if (w.weaponSkin == m_weapon)
            m_heroName = w.heroName;
    PopupUi::SetText(&gameObject(), "panel/hero-name", m_heroName);
    PopupUi::ShowHero(&gameObject(), "panel/preview/avatar", "panel/preview/weapon", m_skin, m_weapon);
}

void PopupUnlockSkin::ShowProgress() {
    const VideoOffer videos = Videos();
    if (Image* bar = PopupUi::ImageAt(&gameObject(), "panel/progress/fill"))
        bar->fillAmount = videos.Progress();
    PopupUi::SetText(&gameObject(), "panel/progress/text", videos.ProgressText());
}

Routine PopupUnlockSkin::IShowNoThanks() {
    co_await Seconds(NO_THANKS_DELAY);
    PopupUi::Show(&gameObject(), "panel/button-nothanks", true);
}

// Ticks once a second until the offer runs out or is claimed. The claim is checked before each
// reading, so time running out during the closing delay cannot withdraw a combo already bought.
Routine PopupUnlockSkin::ICountdown() {
    PopupUi::Show(&gameObject(), "panel/countdown", true);
    while (!m_claimed) {
        // Read from the clock every tick, so a stalled frame never drifts the offer.
        const double remaining = Timer().Remaining(double(RemoteConfig::skinComboLifetime));
        if (remaining <= 0) {
            // Expiry clears the pair and the watched videos before closing. Closing through
            // NothankOnclick leaves all of these in place.
            MainModel::SetAvailableSkinToCollect("");
            MainModel::SetAvailableWeaponToCollect("");
            MainModel::ResetAdsWatchedToCollectCombo();
            PopupUi::Show(&gameObject(), "panel/countdown", false);
            MainController::ClosePopup(PopupType::UnlockSkin, true);
            co_return;
        }
        PopupUi::SetText(&gameObject(), "panel/countdown/text", "End in: " + CountdownText(remaining));
        co_await Seconds(1);
    }
}

void PopupUnlockSkin::BuyWithAds() {
    if (InputBlocked() || m_claimed || m_skin.empty() || m_weapon.empty())
        return;
    // The reward may arrive after the popup has gone or the combo has been bought with coins, so
    // both are tested before the video is counted.
    AskVideo(PopupUi::ButtonAt(&gameObject(), "panel/button-ads"), "WATCH_AD_KEEP_COMBO",
             [self = Ref<PopupUnlockSkin>(this)] {
                 PopupUnlockSkin* popup = self.Get();
                 if (!popup || popup->m_claimed)
                     return;
                 // The count is written through the stored value, and ShowProgress then reads it
                 // back through its own VideoOffer. A video short of the target just moves the
                 // bar; the one that completes it claims the combo.
                 VideoOffer videos = popup->Videos();
                 videos.CountVideo();
                 popup->ShowProgress();
                 if (videos.Complete())
                     popup->GetCombo();
                 const ConfigLoader* loader = ConfigLoader::Instance();
                 const WeaponConfig* weapon =
                     loader ? loader->config.GetWeaponBySkinName(popup->m_weapon) : nullptr;
                 TrackingManager::WatchAdsKeepCombo(popup->m_skin,
                                                    weapon ? EnumName(weapon->weaponName) : "");
             });
}

void PopupUnlockSkin::BuyWithCoin() {
    if (InputBlocked() || m_claimed || m_skin.empty() || m_weapon.empty())
        return;
    // At a cost of 20000, a player with 19999 coins is sent to the video popup and one with
    // exactly 20000 can buy.
    if (MainModel::totalCoin < m_cost) {
        MainController::OpenPopup(PopupType::WatchAds, true);
        return;
    }
    // Payment comes before the grant, so a refused deduction gives nothing.
    if (!MainController::UpdateCoin(-m_cost))
        return;
    // Copied before the claim so that tracking reports the pair that was paid for, whatever
    // claiming changes.
    const std::string skin = m_skin, weaponSkin = m_weapon;
    GetCombo();
    const ConfigLoader* loader = ConfigLoader::Instance();
    const WeaponConfig* weapon = loader ? loader->config.GetWeaponBySkinName(weaponSkin) : nullptr;
    TrackingManager::BuyCombo(skin, weapon ? EnumName(weapon->weaponName) : "");
}

// Takes no payment of its own; the callers have already checked the coins or the videos.
void PopupUnlockSkin::GetCombo() {
    if (m_claimed)
        return;
    // Set first, so that a second call during the steps below returns without granting again.
    m_claimed = true;
    // Each item is acquired before it is selected, skin first and then weapon.
    MainController::BuySkinWithCoin(m_skin);
    MainController::SelectSkin(m_skin);
    MainController::BuyWeaponWithCoin(m_weapon);
    MainController::SelectWeapon(m_weapon);
    MainModel::IntroduceButtonKeepSkin();
    MainModel::SetAvailableSkinToCollect("");
    MainModel::SetAvailableWeaponToCollect("");
    PopupUi::Show(&gameObject(), "panel/claimed", true);
    // Disabled at once to stop further presses, while IDelayClose hides them half a second later.
    for (const char* b : {"panel/button-ads", "panel/button-coin", "panel/button-nothanks"})
        if (Button* button = PopupUi::ButtonAt(&gameObject(), b))
            button->interactable = false;
    StartCoroutine(IDelayClose());
}

Routine PopupUnlockSkin::IDelayClose() {
    co_await Seconds(0.5);
    for (const char* b : {"panel/button-ads", "panel/button-coin", "panel/button-nothanks"})
        PopupUi::Show(&gameObject(), b, false);
    // Waits out the rest of CLOSE_DELAY: 0.5 + 1.5 gives the 2 seconds in all. The constant must
    // therefore stay at 0.5 or more.
    co_await Seconds(CLOSE_DELAY - 0.5);
    MainController::ClosePopup(PopupType::UnlockSkin, true);
}

void PopupUnlockSkin::NothankOnclick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::UnlockSkin, true);
}

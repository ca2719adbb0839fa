#pragma once
// The combo offer: the hero skin and weapon tried in a level, kept for good for coins or for a number of
// rewarded videos, within a limited time that runs from the first showing.
#include <string>
#include <vector>

#include "meta/OfferTimer.h"
#include "meta/PopupBase.h"
#include "meta/VideoOffer.h"
#include "platform/routine/Routine.h"

class PopupUnlockSkin : public PopupBase {
public:
    static constexpr const char* KEY_START = "keep-skin-start-time";
    static constexpr const char* KEY_LIFETIME = "keep-skin-countdown-time";
    static constexpr float NO_THANKS_DELAY = 4; // seconds of game time
    static constexpr float CLOSE_DELAY = 2;     // seconds after the claim

    // One weapon's showcase: its weapon skin and the combo's title, which also keys its video count.
    struct WeaponAndAnim {
        std::string weaponSkin;
        std::string heroName;
        void VisitFields(platform::FieldVisitor& v) {
            v.Field("weaponSkin", weaponSkin);
            v.Field("heroName", heroName);
        }
    };

    // Designer data.
    int m_cost = 20000; // coins
    std::vector<WeaponAndAnim> m_weaponAndAnims;

    // Tests stand the offer's clock anywhere; empty reads the game's calendar clock.
    static OfferTimer::Clock clock;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupUnlockSkin>& t);

    void BuyWithAds();
    void BuyWithCoin();
    void NothankOnclick();

    const std::string& heroName() const { return m_heroName; }
    VideoOffer Videos() const;
    static OfferTimer Timer();

private:
    void UpdateSkin();
    void ShowProgress();
    void GetCombo();
    platform::Routine ICountdown();
    platform::Routine IShowNoThanks();
    platform::Routine IDelayClose();

    std::string m_skin, m_weapon, m_heroName;
    int m_adsCondition = 3;
    bool m_claimed = false;
};

#pragma once
// One offer of the trader's shop: a heal, hearts, crystals or a weapon, paid for with coins from the profile
// or with one or more rewarded videos. A claimed offer is greyed under its mask for the rest of the visit.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform
class PopupShopIngame;

enum class IngameShopItemType { Heal = 0, Heart = 1, Crystal = 2, Weapon = 3 };
EMBER_ENUM_NAMES(IngameShopItemType, {"Heal", 0}, {"Heart", 1}, {"Crystal", 2}, {"Weapon", 3})

struct WeaponAndIcon {
    std::string weaponSkinName;
    platform::AssetRef icon;
    void VisitFields(platform::FieldVisitor& v) {
        v.Field("weaponSkinName", weaponSkinName);
        v.Field("icon", icon);
    }
};

class ShopIngameItem : public platform::Component {
public:
    // The hero's hit points a heal gives back.
    static constexpr int HEAL_HP = 100;

    IngameShopItemType m_boosterType = IngameShopItemType::Heal;
    bool m_buyWithCoin = false;
    int m_condition = 1; // the price in coins, or the number of videos needed
    int m_value = 1;     // hearts or crystals; a weapon's number ("w" + number); unused by the heal
    platform::Ref<platform::Image> m_iconImage;
    platform::Ref<platform::Text> m_conditionText;
    platform::Ref<platform::Text> m_valueText;
    platform::Ref<platform::Button> m_getButton;
    platform::Ref<platform::Image> m_getProcess;   // fill: the videos watched
    platform::Ref<platform::Image> m_mask;         // dark cover over an offer sold out or claimed
    std::vector<platform::AssetRef> m_iconSprites; // by the kind's value
    std::vector<WeaponAndIcon> m_weaponAndIcons;
    std::string m_audioProcess = "reward-progress";
    std::string m_audioClaim = "reward-claim";

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ShopIngameItem>& t);
    void LateUpdate(float dt) override;
    void OnDestroy(platform::DestroyReason reason) override;

    void Init(int index, PopupShopIngame* shop);
    void InitComponent(bool soldOut, int index);
    void UpdateInfor();
    void UpdateMaskColor(float transparent, float fadeTime);
    platform::AssetRef GetWeaponIcon() const;
    // The buy or watch button.
    void GetOnClick();
    void WatchAdsComplete();
    void Claim(bool needToAddAmount);
    void BuyWithCoin();
    void SaveAmount(int value);
    void CreateCloneIcons();
    void Tracking();
    // Coins changed: an offer paid with coins that is not claimed is usable exactly while it is affordable.
    void RefreshAffordable();

    int adsCounter() const { return m_adsCounter; }
    bool soldOut() const { return m_soldOut; }
    bool claimed() const { return m_claimed; }
    std::string weaponSkinName() const { return "w" + std::to_string(m_value); }

private:
    void SetButton(bool usable);
    int m_adsCounter = 0;
    int m_index = 0;
    platform::Ref<PopupShopIngame> m_store;
    bool m_soldOut = false;
    bool m_claimed = false;
    platform::Ref<platform::GameObject> m_soundProcess, m_soundClaim;
    platform::TweenHandle m_fillTween, m_maskTween;
};

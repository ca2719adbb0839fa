/*
 * Runs one offer of the in-game shop, paid for with coins or by watching m_condition videos.
 * InitComponent resets the offer and locks it when coins are short. GetOnClick then either charges
 * and grants at once, or asks for a video whose answer raises m_adsCounter until the offer is
 * complete. Both ways end in Claim, whose m_claimed flag blocks a second grant, and LateUpdate
 * keeps the button locked whatever else enables it. Animations use unscaled time and reach their
 * objects through Refs that are tested first.
 */
#include "meta/ShopIngameItem.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "hero/STGameController.h"
#include "level/GameController.h"
#include "meta/PopupShopIngame.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
constexpr float MASK_ALPHA = 0.5f;
const Color GREY{0.45f, 0.45f, 0.45f, 1};

// Stops the kept sound and keeps the new one.
void ReplaceSound(Ref<GameObject>& kept, const std::string& clip) {
    // The old sound goes even when the new clip is empty, and the kept reference is then null.
    if (GameObject* old = kept.Get())
        Destroy(old);
    kept = clip.empty() ? nullptr : SoundManager::PlaySound(clip, false, false);
}
} // namespace

void ShopIngameItem::VisitFields(FieldVisitor& v) {
    v.Field("m_boosterType", m_boosterType);
    v.Field("m_buyWithCoin", m_buyWithCoin);
    v.Field("m_condition", m_condition);
    v.Field("m_value", m_value);
    v.Field("m_iconImage", m_iconImage);
    v.Field("m_conditionText", m_conditionText);
    v.Field("m_valueText", m_valueText);
    v.Field("m_getButton", m_getButton);
    v.Field("m_getProcess", m_getProcess);
    v.Field("m_mask", m_mask);
    v.Field("m_iconSprites", m_iconSprites);
    v.Field("m_weaponAndIcons", m_weaponAndIcons);
    v.Field("m_audioProcess", m_audioProcess);
    v.Field("m_audioClaim", m_audioClaim);
}

void ShopIngameItem::Reflect(TypeBuilder<ShopIngameItem>& t) {
    t.Method("GetOnClick", &ShopIngameItem::GetOnClick);
}

void ShopIngameItem::Init(int index, PopupShopIngame* shop) {
    m_store = shop;
    // Only a coin offer can start sold out: a price of 100 is out of reach with 80 coins but not
    // with exactly 100. For a video offer m_condition counts videos, so the coin total does not
    // matter.
    InitComponent(m_buyWithCoin && MainModel::totalCoin < m_condition, index);
}

void ShopIngameItem::InitComponent(bool soldOut, int index) {
    m_soldOut = soldOut;
    m_index = index;
    // Covers a call that did not come through Init; a shop that is already set is kept.
    if (!m_store)
        m_store = gameObject().GetComponentInParent<PopupShopIngame>();
    // A weapon's m_value is the number in its name, not a quantity, so it gets no label; a value
    // of 3 for another kind reads "x3".
    if (Text* value = m_valueText.Get())
        value->text = m_boosterType == IngameShopItemType::Weapon ? "" : "x" + std::to_string(m_value);
    if (Image* icon = m_iconImage.Get()) {
        const size_t kind = size_t(m_boosterType);
        icon->sprite = m_boosterType == IngameShopItemType::Weapon ? GetWeaponIcon()
                       : kind < m_iconSprites.size()               ? m_iconSprites[kind]
                                                                   : AssetRef{};
        // A kind beyond the sprite list, or a weapon without a matching row, yields an empty
        // sprite, and the image is switched off instead of being drawn without one.
        icon->SetEnabled(!icon->sprite.address.empty());
    }
    m_adsCounter = 0;
    m_claimed = false;
    if (Image* fill = m_getProcess.Get())
        fill->fillAmount = 0;
    UpdateInfor();
    UpdateMaskColor(m_soldOut ? MASK_ALPHA : 0, 0);
    if (Button* button = m_getButton.Get())
        button->gameObject().SetActive(true);
    SetButton(!m_soldOut);
}

void ShopIngameItem::UpdateInfor() {
    // Only coin prices of 2 or more are written out; video offers and smaller prices leave the
    // text empty.
    if (Text* price = m_conditionText.Get())
        price->text = m_buyWithCoin && m_condition >= 2 ? std::to_string(m_condition) : "";
}

void ShopIngameItem::SetButton(bool usable) {
    Button* button = m_getButton.Get();
    if (!button)
        return;
    button->interactable = usable;
    // The greyed look of a button that can no longer be used.
    if (Image* look = button->GetComponent<Image>())
        look->color = usable ? Color::White() : GREY;
}

void ShopIngameItem::UpdateMaskColor(float transparent, float fadeTime) {
    Image* mask = m_mask.Get();
    if (!mask)
        return;
    // A fade still running would overwrite the alpha set below, so it is stopped first, also
    // before an immediate change.
    m_maskTween.Kill(false);
    if (fadeTime <= 0) {
        mask->color = Color{0, 0, 0, transparent};
        return;
    }
    Ref<Image> fading = mask;
    m_maskTween = Tweens::Virtual(mask->color.a, transparent, fadeTime, [fading](float a) {
                      if (Image* m = fading.Get())
                          m->color.a = a;
                  }).SetUpdate(UpdateMode::Unscaled);
}

AssetRef ShopIngameItem::GetWeaponIcon() const {
    // The first matching row wins, so a later duplicate of the same name has no effect.
    for (const WeaponAndIcon& row : m_weaponAndIcons)
        if (row.weaponSkinName == weaponSkinName())
            return row.icon;
    return {};
}

void ShopIngameItem::GetOnClick() {
    PopupShopIngame* shop = m_store.Get();
    // The counter is checked as well as the flag because, after the last video, the offer is fully
    // paid but stays unclaimed until the fill animation ends. As the counter starts at 0, an
    // m_condition of 0 or less makes a click do nothing.
    if (m_claimed || m_adsCounter >= m_condition || (shop && shop->InputBlocked()))
        return;
    if (m_buyWithCoin) {
        BuyWithCoin();
        return;
    }
    if (!shop)
        return;
    Ref<ShopIngameItem> self = this;
    shop->AskVideo(m_getButton.Get(), "WATCH_AD_BUY_SHOP_INGAME", [self] {
        ShopIngameItem* item = self.Get();
        // The answer arrives after the click has returned, so the item may have been destroyed or
        // claimed by then; neither case counts the video.
        if (!item || item->m_claimed)
            return;
        if (PopupShopIngame* s = item->m_store.Get())
            s->SetWatchedAds();
        item->WatchAdsComplete();
        // Runs for each counted video rather than for each finished offer, so a three-video offer
        // reports three times.
        item->Tracking();
    });
}

void ShopIngameItem::BuyWithCoin() {
    // The balance is compared again at the click, since it can have dropped after the button was
    // enabled. A shortfall opens the video popup and leaves the offer unclaimed.
    if (MainModel::totalCoin < m_condition) {
        MainController::OpenPopup(PopupType::WatchAds, true);
        return;
    }
    MainController::UpdateCoin(-m_condition);
    if (PopupShopIngame* shop = m_store.Get())
        shop->ShowLive();
    UpdateInfor();
    SaveAmount(m_value);
    // The goods were granted on the line above, so Claim gets false; true would grant them a
    // second time.
    Claim(false);
}

// Counts one video. An offer of several videos animates its progress and claims when the fill
// completes; a single-video offer claims immediately.
void ShopIngameItem::WatchAdsComplete() {
    ++m_adsCounter;
    UpdateInfor();
    if (m_condition > 1) {
        ReplaceSound(m_soundProcess, m_audioProcess);
        // The casts matter: with three videos the fill goes to 0.33, 0.67 and 1, whereas integer
        // division would give 0 until the last one.
        const float target = float(m_adsCounter) / float(m_condition);
        if (target >= 1)
            if (PopupShopIngame* shop = m_store.Get())
                shop->ShowLive();
        // Held until the fill lands: a second video cannot start before the first is counted on screen.
        SetButton(false);
        m_fillTween.Kill(false);
        Image* fill = m_getProcess.Get();
        Ref<Image> filling = fill;
        Ref<ShopIngameItem> self = this;
        // The tween runs even without a fill image, because its completion is what re-enables the
        // button or claims the offer.
        m_fillTween = Tweens::Virtual(fill ? fill->fillAmount : 0, target, 1,
                                      [filling](float f) {
                                          if (Image* i = filling.Get())
                                              i->fillAmount = f;
                                      })
                          .SetUpdate(UpdateMode::Unscaled)
                          .OnComplete([self, target] {
                              ShopIngameItem* item = self.Get();
                              if (!item)
                                  return;
                              if (target < 1)
                                  item->SetButton(true);
                              else
                                  item->Claim(true); // every kind grants once its last video is in
                          });
        return;
    }
    if (m_adsCounter >= m_condition) {
        Claim(true);
        if (PopupShopIngame* shop = m_store.Get())
            shop->ShowLive();
    }
}

void ShopIngameItem::Claim(bool needToAddAmount) {
    if (m_claimed)
        return;
    // Set before anything is granted, so a repeated call during the steps below returns at once.
    m_claimed = true;
    ReplaceSound(m_soundClaim, m_audioClaim);
    // True comes from the video path, where nothing has been granted yet; the coin path has
    // already done it.
    if (needToAddAmount)
        SaveAmount(m_value);
    SetButton(false);
    UpdateMaskColor(MASK_ALPHA, 1);
    CreateCloneIcons();
}

// Applies the purchase to the game. Heal ignores value and restores the fixed HEAL_HP, Heart and
// Crystal add value, and Weapon turns it into a name, so 4 collects "w4".
void ShopIngameItem::SaveAmount(int value) {
    switch (m_boosterType) {
    case IngameShopItemType::Heal:
        STGameController::UpdatePlayerHp(HEAL_HP);
        break;
    case IngameShopItemType::Heart:
        GameController::UpdateHeart(value, std::nullopt);
        break;
    case IngameShopItemType::Crystal:
        MainController::UpdateCrystal(value);
        break;
    case IngameShopItemType::Weapon:
        GameController::CollectWeapon("w" + std::to_string(value));
        break;
    }
}

void ShopIngameItem::CreateCloneIcons() {
    Image* icon = m_iconImage.Get();
    PopupShopIngame* shop = m_store.Get();
    if (m_boosterType == IngameShopItemType::Weapon || !icon || !shop)
        return;
    const Vec3 destination = shop->GetEffDestination();
    // One clone flies for each unit of m_value, so a value of 5 sends out five icons, and 0 sends
    // none. They are decoration: the amount has already been granted when Claim calls this.
    for (int i = 0; i < m_value; ++i) {
        InstantiateOptions options;
        options.parent = &gameObject();
        GameObject* clone = Instantiate(icon->gameObject(), options);
        if (!clone)
            continue;
        clone->transform().SetLocalScale({1, 1, 1});
        RectTransform* rect = clone->GetComponent<RectTransform>();
        Image* image = clone->GetComponent<Image>();
        if (image)
            image->color = Color::White();
        if (rect)
            rect->SetAnchoredPosition({0, 0});
        // Each clone draws its own offset and a duration of 0.5 to 1.5 s, so the icons spread
        // apart and set off for the destination at different moments.
        const Vec2 spread{float(Random::RangeInt(-200, 200)), float(Random::RangeInt(-200, 200))};
        const float scatter = Random::RangeFloat(0.5f, 1.5f);
        Ref<GameObject> flying = clone;
        Ref<RectTransform> r = rect;
        Ref<Image> img = image;
        Ref<PopupShopIngame> to = shop;
        // Out to a random spot, under the shop to the destination, then grow and fade away.
        Tweens::To([r] { return r ? r->anchoredPosition() : Vec2{}; },
                   [r](Vec2 p) {
                       if (RectTransform* t = r.Get())
                           t->SetAnchoredPosition(p);
                   },
                   spread, scatter)
            .SetUpdate(UpdateMode::Unscaled)
            .SetTarget(clone->GetInstanceID())
            .OnComplete([flying, to, destination, img] {
                GameObject* c = flying.Get();
                if (!c)
                    return;
                // If the shop is gone, the clone keeps its present parent and still makes the
                // flight.
                if (PopupShopIngame* s = to.Get())
                    c->transform().SetParent(&s->transform(), true);
                TransformTweens::Move(c->transform(), destination, 1)
                    .SetUpdate(UpdateMode::Unscaled)
                    .OnComplete([flying, img] {
                        GameObject* g = flying.Get();
                        if (!g)
                            return;
                        TransformTweens::Scale(g->transform(), Vec3{1.5f, 1.5f, 1}, 0.5f)
                            .SetUpdate(UpdateMode::Unscaled);
                        // Lasts the same 0.5 s as the growth above. Its completion destroys the
                        // clone, so without this tween finished icons would pile up.
                        Tweens::Virtual(1, 0, 0.5f,
                                        [img](float a) {
                                            if (Image* i = img.Get())
                                                i->color.a = a;
                                        })
                            .SetUpdate(UpdateMode::Unscaled)
                            .SetTarget(g->GetInstanceID())
                            .OnComplete([flying] {
                                if (GameObject* done = flying.Get())
                                    Destroy(done);
                            });
                    });
            });
    }
}

void ShopIngameItem::Tracking() {
    // Only the positions 0 to 2 are reported; any other index is skipped silently.
    if (m_index >= 0 && m_index <= 2)
        TrackingManager::BuyItemShopIngame(m_index);
}

void ShopIngameItem::RefreshAffordable() {
    if (!m_buyWithCoin || m_claimed)
        return;
    const bool soldOut = MainModel::totalCoin < m_condition;
    // Mask and button are touched only when affordability flips. With a price of 100, going from
    // 80 to 120 coins unlocks the offer, while going from 120 to 150 changes nothing.
    if (soldOut == m_soldOut)
        return;
    m_soldOut = soldOut;
    UpdateMaskColor(soldOut ? MASK_ALPHA : 0, 0);
    SetButton(!soldOut);
}

void ShopIngameItem::LateUpdate(float) {
    // The shop re-enables a video button once the video has answered; an offer that is claimed, sold out or
    // still filling keeps its button unusable all the same.
    Button* button = m_getButton.Get();
    // Only the flag is cleared; the button's colour stays as SetButton last left it.
    if (button && button->interactable && (m_claimed || m_soldOut || m_fillTween.IsValid()))
        button->interactable = false;
}

// Ends the item's own fill and mask animations and removes its sound objects, which would
// otherwise be left without an owner.
void ShopIngameItem::OnDestroy(DestroyReason) {
    m_fillTween.Kill(false);
    m_maskTween.Kill(false);
    for (Ref<GameObject>* sound : {&m_soundProcess, &m_soundClaim})
        if (GameObject* s = sound->Get())
            Destroy(s);
}

/*
 * Holds the level paused for as long as the popup object exists and keeps its offers, heart text
 * and avatar up to date. Awake takes the pause, Start fills the view and subscribes to events, and
 * OnDestroy gives the pause back. BackOnclick only requests the close; the closing event then
 * decides about the interstitial, using the flag that SetWatchedAds sets.
 */
#include "meta/PopupShopIngame.h"

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "meta/ShopIngameItem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

void PopupShopIngame::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_items", m_items);
    v.Field("m_liveObj", m_liveObj);
    v.Field("m_heartText", m_heartText);
    v.Field("m_destination", m_destination);
    v.Field("m_avatar", m_avatar);
}

// Both names lead to the same handler, so either button gets the same input check.
void PopupShopIngame::Reflect(TypeBuilder<PopupShopIngame>& t) {
    t.Method("BackOnclick", &PopupShopIngame::BackOnclick)
        .Method("CloseOnclick", &PopupShopIngame::BackOnclick);
}

void PopupShopIngame::Awake() {
    m_popupType = PopupType::ShopIngame;
    PopupBase::Awake();
    // The level stands still while the shop is open; the shop's own tweens run on real time.
    m_pause = TimeScale::Pause(PauseReason::ShopIngame);
    MainModel::paused = true;
}

void PopupShopIngame::Start() {
    // The index is the slot in m_items, so an empty slot leaves a gap: with slot 1 empty, the
    // third entry still gets 2.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (ShopIngameItem* item = m_items[i].Get())
            item->Init(int(i), this);
    if (GameObject* live = m_liveObj.Get())
        live->SetActive(false);
    if (Text* hearts = m_heartText.Get())
        hearts->text = std::to_string(MainModel::totalHeart);
    if (Image* avatar = m_avatar.Get()) {
        const ConfigLoader* loader = ConfigLoader::Instance();
        if (const AssetRef* face =
                loader ? loader->config.GetPlayerAvatar(MainModel::CurrentSkin()) : nullptr) {
            avatar->sprite = *face;
            // Follows the sprite assignment because the native size is taken from the sprite now
            // set.
            avatar->SetNativeSize();
        }
    }
    Listen(GameController::updateHeartEvent, [this](int total, GameController::Position) {
        if (Text* hearts = m_heartText.Get())
            hearts->text = std::to_string(total);
    });
    // Leaving, by the back button or by the back key, shows the shop's interstitial unless a video was
    // watched in this visit.
    Listen(MainController::closePopupEvent, [this](PopupType type, bool) {
        if (type != PopupType::ShopIngame || m_left)
            return;
        // Set before the advert is requested, so a repeated closing event in the same visit cannot
        // show a second one.
        m_left = true;
        if (!m_watchedAds)
            AdsHooks::ShowInterstitial("CHECK_POINT_SHOP", {});
    });
    // An offer paid with coins is usable exactly while the profile can pay for it.
    Listen(MainController::updateCoinEvent, [this](int) {
        for (Ref<ShopIngameItem>& item : m_items)
            if (ShopIngameItem* i = item.Get())
                i->RefreshAffordable();
    });
}

// Releasing here rather than in BackOnclick covers a popup that is destroyed without a button
// press, and keeps the level still until an animated close has ended.
void PopupShopIngame::OnDestroy(DestroyReason) {
    m_pause.Release();
    MainModel::paused = false;
}

void PopupShopIngame::BackOnclick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(PopupType::ShopIngame, true);
}

// The index is not used; any claim simply reveals the live object.
void PopupShopIngame::UpdateSoldOut(int) {
    ShowLive();
}

void PopupShopIngame::ShowLive() {
    if (GameObject* live = m_liveObj.Get())
        live->SetActive(true);
}

// Falls back to the popup's own position when no destination is set, so flying icons still have a
// target.
Vec3 PopupShopIngame::GetEffDestination() const {
    const RectTransform* to = m_destination.Get();
    return to ? to->transform().position() : transform().position();
}

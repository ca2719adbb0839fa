/*
 * Renews the stored offer state each time the shop starts, then hands every offer item its index
 * and whether it is taken. A claim comes back through UpdateSoldOut, which stores the longer list,
 * while the heart event keeps the lives text current. An offer is known by its position in
 * Items(), both in the sold-out list and towards the items.
 */
#include "meta/PopupShopHeart.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "meta/HeartItemUI.h"
#include "meta/PopupUi.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"

using namespace platform;

// Passing false changes nothing. The loop clears the video counts of indices 0, 1 and 2; an item
// with a higher index keeps its count.
void PopupShopHeart::hasToRenew(bool renew) {
    if (!renew)
        return;
    KvStore& store = Storage::Current();
    store.DeleteKey("sold-out-heart");
    for (int i = 0; i < RENEWED_OFFERS; ++i)
        PlayerPrefController::SetAdsWatchedHeartItem(i, 0);
    store.Save();
}

void PopupShopHeart::Awake() {
    m_popupType = PopupType::HeartStore;
    PopupBase::Awake();
    KeepSubscription(MainController::updateHeartEvent.Add([this](int heart) { OnUpdateHeart(heart); }));
}

void PopupShopHeart::Start() {
    // Must come before the sold-out list is read, or offers taken in an earlier visit would be
    // shown as taken.
    hasToRenew(true);
    m_soldOut = PlayerPrefController::GetSoldOutHeartList();
    std::vector<HeartItemUI*> items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const int index = int(i);
        items[i]->Init(std::find(m_soldOut.begin(), m_soldOut.end(), index) != m_soldOut.end(), index, this);
    }
    PopupUi::Show(&gameObject(), "panel/live", false);
    // The event reports later changes, so the first value is written by hand.
    OnUpdateHeart(MainModel::totalHeart);
    if (Image* avatar = PopupUi::ImageAt(&gameObject(), "panel/lives/avatar")) {
        const ConfigLoader* loader = ConfigLoader::Instance();
        if (const AssetRef* sprite =
                loader ? loader->config.GetPlayerAvatar(MainModel::currentSkin) : nullptr)
            avatar->sprite = *sprite;
    }
}

void PopupShopHeart::Reflect(TypeBuilder<PopupShopHeart>& t) {
    t.Method("CloseOnclick", &PopupBase::CloseOnclick);
}

// Children without a HeartItemUI are skipped and take no index: a title followed by two offers
// gives the offers 0 and 1.
std::vector<HeartItemUI*> PopupShopHeart::Items() const {
    std::vector<HeartItemUI*> out;
    if (GameObject* list = gameObject().Find("panel/items"))
        for (GameObject* child : list->children())
            if (HeartItemUI* item = child->GetComponent<HeartItemUI>())
                out.push_back(item);
    return out;
}

GameObject* PopupShopHeart::destination() const {
    return gameObject().Find("panel/lives/heart");
}

void PopupShopHeart::UpdateSoldOut(int claimedIndex) {
    m_soldOut.push_back(claimedIndex);
    PlayerPrefController::SetSoldOutHeartList(m_soldOut);
    PopupUi::Show(&gameObject(), "panel/live", true);
}

void PopupShopHeart::OnUpdateHeart(int heart) {
    PopupUi::SetText(&gameObject(), "panel/lives/text", std::to_string(heart));
}

/*
 * The offers set in the template go out as boost item events in Start and come back to
 * OnActiveItem, which fills one row for each. A purchase with coins or a watched video both end in
 * UseBoostItem, and OnUseItem then retires the row. m_count holds the number of offers still open;
 * when it reaches zero the panel closes itself after a short delay, unless the player closes it
 * first.
 */
#include "meta/PanelBoostItems.h"

#include <algorithm>

#include "core/GameUtils.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

void PanelBoostItems::Awake() {
    // Set before the base class wakes, so that whatever it does there already sees this panel's
    // type.
    m_popupType = PopupType::BoostItems;
    PopupBase::Awake();
    m_count = 0;
    // These listeners have to be in place before Start sends the offers, or the rows would never
    // be filled.
    Listen(GameController::activeBoostItemEvent, [this](const std::any& item) { OnActiveItem(item); });
    Listen(GameController::useBoostItemEvent, [this](const std::any& item) { OnUseItem(item); });
    // What the player can afford follows the coins, whatever changed them.
    Listen(MainController::updateCoinEvent, [this](int) {
        RefreshBuy(m_itemDamage.Get(), m_damage.price);
        RefreshBuy(m_itemHealth.Get(), m_health.price);
    });
}

void PanelBoostItems::Start() {
    // Inactive offers are sent as well, because filling is also what hides their rows.
    GameController::ActiveBoostItem(std::any(m_offerDamage));
    GameController::ActiveBoostItem(std::any(m_offerHealth));
}

void PanelBoostItems::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_itemDamage", m_itemDamage);
    v.Field("m_itemHealth", m_itemHealth);
    v.Field("m_offerDamagePrice", m_offerDamage.price);
    v.Field("m_offerDamageRatio", m_offerDamage.ratio);
    v.Field("m_offerDamageActive", m_offerDamage.active);
    v.Field("m_offerHealthPrice", m_offerHealth.price);
    v.Field("m_offerHealthRatio", m_offerHealth.ratio);
    v.Field("m_offerHealthActive", m_offerHealth.active);
}

void PanelBoostItems::Reflect(TypeBuilder<PanelBoostItems>& t) {
    t.Method("BuyItemDamageOnclick", &PanelBoostItems::BuyItemDamageOnclick)
        .Method("GetItemDamageOnclick", &PanelBoostItems::GetItemDamageOnclick)
        .Method("BuyItemHealthOnclick", &PanelBoostItems::BuyItemHealthOnclick)
        .Method("GetItemHealthOnclick", &PanelBoostItems::GetItemHealthOnclick)
        .Method("CloseOnclick", &PanelBoostItems::CloseOnclick);
}

Button* PanelBoostItems::RowButton(GameObject* row, const char* name) const {
    GameObject* g = row ? row->Find(name) : nullptr;
    return g ? g->GetComponent<Button>() : nullptr;
}

void PanelBoostItems::RefreshBuy(GameObject* row, int price) {
    // Having exactly the price is enough.
    if (Button* buy = RowButton(row, "button-buy"))
        buy->interactable = MainModel::totalCoin >= price;
}

void PanelBoostItems::FillRow(GameObject* row, bool active, int ratio, int price, const char* what) {
    if (!row)
        return;
    row->SetActive(active);
    // The ratio is joined to a text that brings its own leading space, so 2 and " DAMAGE" give "X2
    // DAMAGE".
    if (GameObject* t = row->Find("title"))
        if (Text* title = t->GetComponent<Text>())
            title->text = "X" + std::to_string(ratio) + what;
    RefreshBuy(row, price);
    if (GameObject* t = row->Find("button-buy/text"))
        if (Text* label = t->GetComponent<Text>())
            label->text = GameUtils::CoinToString(price);
    // A hidden row is not counted, as it could never be used and would keep the panel from closing
    // by itself.
    if (active)
        ++m_count;
}

void PanelBoostItems::OnActiveItem(const std::any& item) {
    // The pointer form of any_cast gives null for another type and does not throw, so an item of
    // neither kind is ignored.
    if (const auto* damage = std::any_cast<BoostDamageItem>(&item)) {
        m_damage = *damage;
        FillRow(m_itemDamage.Get(), m_damage.active, m_damage.ratio, m_damage.price, " DAMAGE");
    } else if (const auto* health = std::any_cast<BoostHealthItem>(&item)) {
        m_health = *health;
        FillRow(m_itemHealth.Get(), m_health.active, m_health.ratio, m_health.price, " HEALTH");
    }
}

void PanelBoostItems::BuyItemDamageOnclick() {
    // The price is checked again here and does not rely on the button having been disabled in
    // time.
    if (InputBlocked() || MainModel::totalCoin < m_damage.price)
        return;
    MainController::UpdateCoin(-m_damage.price);
    GameController::UseBoostItem(std::any(m_damage));
    // With 500 coins and two offers at 300, buying this one leaves 200, so the other row's buy
    // button has to be disabled.
    RefreshBuy(m_itemHealth.Get(), m_health.price);
}

void PanelBoostItems::BuyItemHealthOnclick() {
    if (InputBlocked() || MainModel::totalCoin < m_health.price)
        return;
    MainController::UpdateCoin(-m_health.price);
    GameController::UseBoostItem(std::any(m_health));
    RefreshBuy(m_itemDamage.Get(), m_damage.price);
}

void PanelBoostItems::GetItemDamageOnclick() {
    if (InputBlocked())
        return;
    // Copied because the callback runs after the video, and it should grant the item that was on
    // offer when the player asked. No coins are taken on this path.
    const BoostDamageItem item = m_damage;
    AskVideo(RowButton(m_itemDamage.Get(), "button-get"), "WATCH_AD_INGAME_BOOST_ITEM",
             [item] { GameController::UseBoostItem(std::any(item)); });
}

void PanelBoostItems::GetItemHealthOnclick() {
    if (InputBlocked())
        return;
    const BoostHealthItem item = m_health;
    AskVideo(RowButton(m_itemHealth.Get(), "button-get"), "WATCH_AD_INGAME_BOOST_ITEM",
             [item] { GameController::UseBoostItem(std::any(item)); });
}

void PanelBoostItems::OnUseItem(const std::any& item) {
    GameObject* row = nullptr;
    if (std::any_cast<BoostDamageItem>(&item))
        row = m_itemDamage.Get();
    else if (std::any_cast<BoostHealthItem>(&item))
        row = m_itemHealth.Get();
    else
        return;
    --m_count;
    // Both buttons go, whichever was used, so one offer cannot be taken by coins and by video. The
    // row itself stays visible.
    for (const char* name : {"button-buy", "button-get"})
        if (Button* b = RowButton(row, name))
            b->gameObject().SetActive(false);
    // The running check keeps a second closing routine from being started during the delay.
    if (m_count <= 0 && !m_quit.running())
        m_quit = StartCoroutine(DelayQuit());
}

Routine PanelBoostItems::DelayQuit() {
    co_await Seconds(QUIT_DELAY);
    GameController::BoostItem();
    MainController::ClosePopup(PopupType::BoostItems, true);
}

void PanelBoostItems::CloseOnclick() {
    if (InputBlocked())
        return;
    // Stops a pending automatic close; otherwise pressing close during the delay would be followed
    // by a second BoostItem call and a second close.
    m_quit.Stop();
    GameController::BoostItem();
    MainController::ClosePopup(PopupType::BoostItems, true);
}

/*
 * Sells skills one at a time in list order, for stars, crystals or videos. An item's position in
 * the list is its index, and it drives prices, stored video counts and the order of sale, while
 * ownership goes by skill name. Select redraws the panel for an index, BuyOnClick checks the
 * order, Unlock checks the price, GetUpgrade grants and PurchaseSuccess refreshes and moves on to
 * the next skill. The game is paused while the popup is enabled, so its animations use unscaled
 * time.
 */
#include "meta/PopupUpgrade.h"

#include <algorithm>

#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "core/RemoteConfig.h"
#include "level/GameController.h"
#include "meta/PopupUi.h"
#include "meta/UpgradeItem.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {

struct SkillText {
    const char* skill;
    const char* name;
    const char* description;
};
// Looked up by the first column, so the order of rows is free. A skill without a row shows its raw
// key as the name and an empty description.
constexpr SkillText SKILL_TEXTS[] = {
    {"MAGNET", "Magnet", "Attract nearby coins"},
    {"MAGNET_X2", "Magnet X 2", "Attract nearby coins at double the range"},
    {"STARS", "Star", "Nearby stars will be highlighted"},
    {"HEALTH", "Health Up +10", "Adds 10 to your max health"},
    {"HEALTH_X2", "Health Up +20", "Adds 20 to your max health"},
    {"COIN_X2", "Coin X 2", "Coins are worth twice as much"},
    {"LIGHTNING", "Chain Lightning", "Your strikes send out a bolt of lightning that jumps between enemies"},
    {"SHADOWSLASH", "Damage Up +10", "Increases your damage by 10"},
};

// The pointer refers to the static table and stays valid for the whole run; null means the skill
// has no row.
const SkillText* TextOf(const std::string& skill) {
    for (const SkillText& t : SKILL_TEXTS)
        if (skill == t.skill)
            return &t;
    return nullptr;
}

const Color GREY{0.45f, 0.45f, 0.45f, 1}, PLAIN{1, 1, 1, 1};

// Changes the colour alone. A grey button can still be pressed, and the checks in BuyOnClick and
// Unlock decide what happens then.
void Tint(GameObject* root, const char* path, bool plain) {
    if (Image* image = PopupUi::ImageAt(root, path))
        image->color = plain ? PLAIN : GREY;
}

} // namespace

void PopupUpgrade::Awake() {
    m_popupType = PopupType::Upgrade;
    PopupBase::Awake();
}

void PopupUpgrade::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_adCoinValue", m_adCoinValue);
}

void PopupUpgrade::Reflect(TypeBuilder<PopupUpgrade>& t) {
    t.Method("BuyOnClick", &PopupUpgrade::BuyOnClick)
        .Method("WatchAdsCoinOnclick", &PopupUpgrade::WatchAdsCoinOnclick)
        .Method("BackOnClick", &PopupUpgrade::BackOnClick)
        .Method("CloseOnclick", &PopupUpgrade::BackOnClick);
}

void PopupUpgrade::OnEnable() {
    // The pause lasts as long as m_pause holds it, and OnDisable ends it by assigning an empty
    // value. Tying it to enabling and disabling covers each way the popup can leave the screen.
    m_pause = TimeScale::Pause(PauseReason::Upgrade);
    MainModel::paused = true;
    ShowTotals();
}

void PopupUpgrade::OnDisable() {
    m_pause = {};
    MainModel::paused = false;
}

void PopupUpgrade::Start() {
    // Endless pulse of the selection marker. It belongs to the marker itself, so it carries on
    // when Select moves the marker to another item.
    if (GameObject* selector = gameObject().Find("panel/selector"))
        TransformTweens::Scale(selector->transform(), 1.1f, 0.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(UpdateMode::Unscaled);
    std::vector<UpgradeItem*> items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        GameObject* g = &items[i]->gameObject();
        // Sets the finished look directly, without the animations that GetUpgrade plays for a
        // fresh purchase.
        const bool owned = Unlocked(int(i));
        PopupUi::Show(g, "lock", !owned);
        if (Image* icon = PopupUi::ImageAt(g, "icon"))
            icon->color = owned ? PLAIN : GREY;
        if (Image* line = PopupUi::ImageAt(g, "line"))
            line->fillAmount = owned ? 1.0f : 0.0f;
    }
    // Opens on the skill that can be bought next, or on the last one when all are owned. An empty
    // list selects nothing.
    const int next = NextIndex();
    if (next >= 0)
        Select(next);
    else if (!items.empty())
        Select(int(items.size()) - 1);
}

// Read from the scene on each call, in child order. Children without an UpgradeItem take no index.
// Reordering the list changes the order of sale and also attaches stored video counts to different
// skills, since those are kept by index.
std::vector<UpgradeItem*> PopupUpgrade::Items() const {
    std::vector<UpgradeItem*> out;
    if (GameObject* list = gameObject().Find("panel/items"))
        for (GameObject* child : list->children())
            if (UpgradeItem* item = child->GetComponent<UpgradeItem>())
                out.push_back(item);
    return out;
}

// An index outside the list counts as not owned, so callers that go on to use the item must check
// the range themselves.
bool PopupUpgrade::Unlocked(int index) const {
    std::vector<UpgradeItem*> items = Items();
    if (index < 0 || size_t(index) >= items.size())
        return false;
    const std::vector<std::string>& owned = MainModel::unlockedUpgrades;
    return std::find(owned.begin(), owned.end(), items[size_t(index)]->m_skill) != owned.end();
}

// Finds the first gap, not the end of the owned skills: with 0, 1 and 3 owned the next is 2. The
// result is -1 when all are owned or the list is empty.
int PopupUpgrade::NextIndex() const {
    const int n = int(Items().size());
    for (int i = 0; i < n; ++i)
        if (!Unlocked(i))
            return i;
    return -1;
}

// The callbacks hold just the index, so the offer outlives the item list built here. An index
// outside the list falls back to needing one video.
VideoOffer PopupUpgrade::Videos(int index) const {
    std::vector<UpgradeItem*> items = Items();
    const int needed =
        index >= 0 && size_t(index) < items.size() ? items[size_t(index)]->PricesAt(index).ads : 1;
    return VideoOffer{[index] { return PlayerPrefController::GetAdsWatchedUnlockUpgrade(index); },
                      [index](int n) { PlayerPrefController::SetAdsWatchedUnlockUpgrade(index, n); }, needed};
}

// Translates the pressed item into its index; an item that is not in the list is ignored.
void PopupUpgrade::SelectItem(UpgradeItem* item) {
    if (InputBlocked())
        return;
    std::vector<UpgradeItem*> items = Items();
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end())
        Select(int(it - items.begin()));
}

void PopupUpgrade::HideBuyButtons() {
    for (const char* b : {"panel/buy-star", "panel/buy-crystal", "panel/buy-ad"})
        PopupUi::Show(&gameObject(), b, false);
}

void PopupUpgrade::Select(int index) {
    std::vector<UpgradeItem*> items = Items();
    if (index < 0 || size_t(index) >= items.size())
        return;
    m_currentItem = index;
    UpgradeItem* item = items[size_t(index)];
    GameObject* root = &gameObject();
    // All three are hidden first, and the branch below shows those that fit. An owned skill skips
    // that branch and so has no buy button.
    HideBuyButtons();
    if (!Unlocked(index)) {
        const UpgradeItem::Prices prices = item->PricesAt(index);
        const VideoOffer videos = Videos(index);
        // A skill further down the list still shows its prices, but in grey, because BuyOnClick
        // sells just the next one.
        const bool inOrder = index == NextIndex();
        // Stars are offered before crystals; a skill with neither price is sold for videos only.
        if (prices.stars > 0) {
            PopupUi::Show(root, "panel/buy-star", true);
            PopupUi::SetText(root, "panel/buy-star/text", std::to_string(prices.stars));
            // Plain when the skill is next and affordable: at a price of 5, four stars leave it
            // grey and five make it plain.
            Tint(root, "panel/buy-star", inOrder && MainModel::totalStar >= prices.stars);
        } else if (prices.crystals > 0) {
            PopupUi::Show(root, "panel/buy-crystal", true);
            PopupUi::SetText(root, "panel/buy-crystal/text", std::to_string(prices.crystals));
            Tint(root, "panel/buy-crystal", inOrder && MainModel::totalCrystal >= prices.crystals);
        }
        PopupUi::Show(root, "panel/buy-ad", true);
        PopupUi::SetText(root, "panel/buy-ad/text", videos.ProgressText());
        Tint(root, "panel/buy-ad", inOrder);
        if (Image* bar = PopupUi::ImageAt(root, "panel/buy-ad/progress/fill"))
            bar->fillAmount = videos.Progress();
    }
    if (Image* large = PopupUi::ImageAt(root, "panel/detail/icon"))
        if (Image* icon = PopupUi::ImageAt(&item->gameObject(), "icon"))
            large->sprite = icon->sprite;
    if (GameObject* selector = gameObject().Find("panel/selector")) {
        // The marker becomes a child of the item and is reset to its origin, so it needs no
        // position of its own for each item. It hangs under the item and not the list, which
        // leaves the indices in Items unchanged.
        selector->SetParent(&item->gameObject(), false);
        selector->transform().SetLocalPosition({0, 0, 0});
        selector->SetAsFirstSibling();
    }
    const SkillText* text = TextOf(item->m_skill);
    PopupUi::SetText(root, "panel/detail/name", text ? text->name : item->m_skill);
    PopupUi::SetText(root, "panel/detail/description", text ? text->description : "");
    // The coin bonus: once per owned skill.
    const bool bonus = RemoteConfig::upgradeCoinAd && Unlocked(index) &&
                       PlayerPrefController::GetAdsWatchedUnlockUpgradeCoin(index) == 0;
    PopupUi::Show(root, "panel/button-ad-coin", bonus);
    if (bonus)
        PopupUi::SetText(root, "panel/button-ad-coin/text", "+" + std::to_string(BonusCoins(index)));
}

void PopupUpgrade::BuyOnClick(int currency) {
    if (InputBlocked())
        return;
    // Once all skills are owned NextIndex is -1, so a press on an owned skill also ends in the
    // notice.
    if (m_currentItem != NextIndex()) {
        ShowNotice();
        return;
    }
    if (currency == VIDEOS)
        m_watchedAds = true;
    Unlock(currency);
}

void PopupUpgrade::ShowNotice() {
    GameObject* notice = gameObject().Find("panel/unavailable");
    // Further presses while the notice is up are dropped, so its time is neither extended nor cut
    // short by a second timer.
    if (!notice || m_noticeRunning)
        return;
    m_noticeRunning = true;
    notice->SetActive(true);
    Ref<GameObject> self(&gameObject());
    // The popup may be gone when the timer fires, so self is tested before any member is touched.
    Tweens::DelayedCall(NOTICE_TIME, [this, self, notice = Ref<GameObject>(notice)] {
        if (!self)
            return;
        if (GameObject* n = notice.Get())
            n->SetActive(false);
        m_noticeRunning = false;
    }).SetUpdate(UpdateMode::Unscaled);
}

void PopupUpgrade::Unlock(int currency) {
    std::vector<UpgradeItem*> items = Items();
    const int index = m_currentItem;
    if (index < 0 || size_t(index) >= items.size() || Unlocked(index))
        return;
    UpgradeItem* item = items[size_t(index)];
    const UpgradeItem::Prices prices = item->PricesAt(index);
    const std::string skill = item->m_skill;
    switch (currency) {
    case STARS:
    case CRYSTALS: {
        const bool stars = currency == STARS;
        const int price = stars ? prices.stars : prices.crystals;
        // A price of zero or less means the skill is not sold in this currency. Without that test
        // it would be given away free, since any balance covers zero.
        if (price <= 0 || (stars ? MainModel::totalStar : MainModel::totalCrystal) < price)
            return;
        // The skill is granted, then the price is taken, and PurchaseSuccess comes last because it
        // reads the new balance for the totals and for the next skill's button. With 8 stars and a
        // price of 5, it shows 3 and greys a next skill that costs 4.
        GetUpgrade(index);
        TrackingManager::Impression("IMPRESSION_SKILL_" + skill);
        if (stars)
            MainModel::UpdateTotalStar(-price);
        else
            MainModel::UpdateTotalCrystal(-price);
        PurchaseSuccess();
        return;
    }
    case VIDEOS:
        // Index and skill are captured by value because the player may select another item before
        // the reward arrives. Ownership is tested again then, so a skill obtained meanwhile does
        // not have another video counted.
        AskVideo(PopupUi::ButtonAt(&gameObject(), "panel/buy-ad"), "BUY_SKILL_" + skill,
                 [self = Ref<PopupUpgrade>(this), index, skill] {
                     PopupUpgrade* popup = self.Get();
                     if (!popup || popup->Unlocked(index))
                         return;
                     VideoOffer videos = popup->Videos(index);
                     videos.CountVideo();
                     if (videos.Complete()) {
                         popup->GetUpgrade(index);
                         popup->PurchaseSuccess();
                     } else {
                         // Not enough videos yet: selecting the skill again redraws its count and
                         // bar.
                         popup->Select(index);
                     }
                     TrackingManager::WatchAdsTotalSkill();
                     TrackingManager::Impression("BUY_SKILL_" + skill);
                 });
        return;
    default:
        return;
    }
}

// Grants the skill and updates its item, without touching any balance. Payment is left to Unlock.
void PopupUpgrade::GetUpgrade(int index) {
    std::vector<UpgradeItem*> items = Items();
    if (index < 0 || size_t(index) >= items.size())
        return;
    UpgradeItem* item = items[size_t(index)];
    MainModel::BuyUpgrade(item->m_skill);
    // The two health skills make an extra call with true, ahead of the call with false that
    // PurchaseSuccess makes for each skill.
    if (item->m_skill == "HEALTH" || item->m_skill == "HEALTH_X2")
        GameController::UpdateUpgrades(true);
    GameObject* g = &item->gameObject();
    PopupUi::Show(g, "lock", false);
    if (Image* icon = PopupUi::ImageAt(g, "icon"))
        icon->color = PLAIN;
    // The line fills from its current amount to full over one second of unscaled time, where Start
    // would have set it at once.
    if (Image* line = PopupUi::ImageAt(g, "line"))
        Tweens::To([line] { return line->fillAmount; }, [line](float f) { line->fillAmount = f; }, 1.0f, 1)
            .SetTarget(g->GetInstanceID())
            .SetUpdate(UpdateMode::Unscaled);
    if (GameObject* icon = g->FindChild("icon"))
        TransformTweens::PunchScale(icon->transform(), {0.2f, 0.2f, 0}, 0.4f).SetUpdate(UpdateMode::Unscaled);
}

// Expects the grant and the payment to be done already. It moves on to the next skill, or stays on
// the current one when nothing is left, which redraws it as owned and may offer its coin bonus.
void PopupUpgrade::PurchaseSuccess() {
    ShowTotals();
    GameController::UpdateUpgrades(false);
    const int next = NextIndex();
    if (next >= 0) {
        Select(next);
    } else {
        Select(m_currentItem);
        HideBuyButtons();
    }
}

void PopupUpgrade::ShowTotals() {
    PopupUi::SetText(&gameObject(), "panel/totals/stars/text", std::to_string(MainModel::totalStar));
    PopupUi::SetText(&gameObject(), "panel/totals/crystals/text", std::to_string(MainModel::totalCrystal));
}

void PopupUpgrade::WatchAdsCoinOnclick() {
    if (InputBlocked() || !Unlocked(m_currentItem))
        return;
    const int index = m_currentItem;
    AskVideo(PopupUi::ButtonAt(&gameObject(), "panel/button-ad-coin"), "WATCH_AD_COIN_UPGRADE",
             [self = Ref<PopupUpgrade>(this), index] {
                 PopupUpgrade* popup = self.Get();
                 // Checked again when the reward arrives, so two videos asked for the same skill
                 // pay once.
                 if (!popup || PlayerPrefController::GetAdsWatchedUnlockUpgradeCoin(index) != 0)
                     return;
                 MainController::BonusCoin(popup->BonusCoins(index));
                 // Marks the bonus as taken for this index, which both the check above and the
                 // button in Select rely on.
                 PlayerPrefController::SetAdsWatchedUnlockUpgradeCoin(index);
                 PopupUi::Show(&popup->gameObject(), "panel/button-ad-coin", false);
                 TrackingManager::WatchAdCoinUpgrade();
             });
}

void PopupUpgrade::BackOnClick() {
    if (InputBlocked())
        return;
    // The popup is closed before the interstitial is requested, and the request needs nothing from
    // the popup afterwards.
    MainController::ClosePopup(PopupType::Upgrade, true);
    if (!m_watchedAds)
        if (AdsManager* ads = AdsManager::api())
            ads->ShowInterstitial("POPUP_SKILL", nullptr);
}

/*
 * Lays out the wheel, turns it once without a press and pays the result. Start picks the table,
 * builds a slot object per entry and calls Spin, which draws the winning slot first and then
 * tweens the wheel to an angle that matches it. SpinComplete turns the draw into m_reward, credits
 * it through GetReward and reveals the buttons. X2RewardOnclick credits the same slot again after
 * a video. Slot index, table order and 45-degree steps have to agree, because the draw, the angle
 * and the reward are linked by index alone.
 */
#include "meta/PopupSpin.h"

#include <cmath>

#include "core/ConfigLoader.h"
#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "meta/PopupBase.h"
#include "meta/PopupUi.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

using namespace platform;

// Turns separate chances into running sums so that DrawSlot can compare one number against them in
// order. Chances of 10, 25 and 65 become 10, 35 and 100, keeping the table's order and indices.
std::vector<PopupSpin::SpinData> PopupSpin::Cumulative(const LuckySpinConfig& config) {
    std::vector<SpinData> out;
    float sum = 0;
    for (size_t i = 0; i < config.luckySpinInfos.size(); ++i) {
        sum += config.luckySpinInfos[i].percentToGet;
        out.push_back({sum, int(i)});
    }
    return out;
}

// The comparison is strict, so each slot owns the range from the previous sum up to just below its
// own. With sums 10, 35 and 100, a draw of 9 gives slot 0 and a draw of 10 gives slot 1. If the
// sums stop at 90, draws from 90 to 99 give -1.
int PopupSpin::DrawSlot(const std::vector<SpinData>& data, int r) {
    for (const SpinData& d : data)
        if (float(r) < d.valueGet)
            return d.indexSpin;
    return -1;
}

int PopupSpin::SlotAtAngle(float angle, int slots) {
    // Slot i stands at -45 x i degrees on the wheel, so a wheel turned by 45 x i brings it under the arrow.
    const int steps = int(std::lround(std::fmod(angle, 360.0f) / SLOT_ANGLE));
    // Rounding can reach 8 and fmod keeps the sign of a negative angle, so the result is wrapped
    // into 0 to 7. At 350 degrees 7.78 rounds to 8 and becomes slot 0; at -45 the step -1 becomes
    // slot 7. A table shorter than eight leaves the remaining positions without a slot.
    const int slot = ((steps % 8) + 8) % 8;
    return slot < slots ? slot : -1;
}

std::string PopupSpin::RewardText(RewardType type, int amount) {
    const std::string n = "+" + std::to_string(amount);
    switch (type) {
    case RewardType::Coin:
        return n + " Coins";
    case RewardType::Heart:
        return n + (amount < 2 ? " Heart" : " Hearts");
    case RewardType::Crystal:
        return n + (amount < 2 ? " Crystal" : " Crystals");
    default:
        return {};
    }
}

void PopupSpin::Reflect(TypeBuilder<PopupSpin>& t) {
    t.Method("SpinOnclick", &PopupSpin::SpinOnclick).Method("X2RewardOnclick", &PopupSpin::X2RewardOnclick);
}

void PopupSpin::Start() {
    // The popup's buttons wait for the wheel.
    if (GameObject* buttons = gameObject().Find("buttons"))
        for (GameObject* b : buttons->children()) {
            // Hidden and shrunk to zero here, so that RevealButtons can grow them to full size
            // once the wheel stops.
            b->SetActive(false);
            b->transform().SetLocalScale({0, 0, 0});
        }
    PopupUi::Show(&gameObject(), "button-x2", false);
    const ConfigLoader* loader = ConfigLoader::Instance();
    if (!loader)
        return;
    // With no level result the ordinary table is used.
    const bool super = MainModel::levelResult && MainModel::levelResult->superSpin;
    // Points into the loader's own table, so nothing is copied or owned here. A null m_config
    // means there was no loader, and Spin and GetReward check for it.
    m_config = super ? &loader->superLuckySpinConfig : &loader->luckySpinConfig;
    PopupUi::Show(&gameObject(), "wheel/special", super);
    GameObject* content = gameObject().Find("wheel/content");
    GameObject* sample = gameObject().Find("templates/slot");
    if (!content || !sample)
        return;
    for (size_t i = 0; i < m_config->luckySpinInfos.size(); ++i) {
        const LuckySpinConfig::Info& info = m_config->luckySpinInfos[i];
        InstantiateOptions options;
        options.parent = content;
        GameObject* slot = Instantiate(*sample, options);
        slot->SetName("slot-" + std::to_string(i));
        // Turned the opposite way to the wheel: slot 2 sits at -90 degrees, so a wheel angle of 90
        // brings it upright.
        slot->transform().SetLocalEulerAngles({0, 0, -SLOT_ANGLE * float(i)});
        if (Image* icon = PopupUi::ImageAt(slot, "icon"))
            if (const AssetRef* sprite = m_config->GetRewardSprite(info.type))
                icon->sprite = *sprite;
        PopupUi::SetText(slot, "quantity", std::to_string(info.quantity));
    }
    // Must be filled before Spin, which draws from it. Its size equals that of the table, so
    // SlotAtAngle can use it as the slot count.
    m_itemSpinData = Cumulative(*m_config);
    Spin();
}

void PopupSpin::Spin() {
    if (m_spinning || !m_config)
        return;
    SoundManager::PlaySound("coin-rain", false, false);
    m_spinning = true;
    // The spin made by Start takes the count from 1 to 0, so a later press of SpinOnclick returns
    // at once.
    --m_freeSpinCount;
    // The daily "spin" mission counts the wheel turning, not a button press.
    DailyMissionsManager::OnLuckySpin();
    m_currentSpinIndexResult = DrawSlot(m_itemSpinData, Random::RangeInt(0, 100));
    GameObject* wheel = gameObject().Find("wheel");
    const float from = m_angle;
    // From angle 0, slot 3 gives 135 + 2880 = 3015 degrees, which SlotAtAngle reads back as 3. A
    // draw of -1 gives 2835, which stands at slot 7.
    const float to = m_angle + SLOT_ANGLE * float(m_currentSpinIndexResult) + TURNS;
    Ref<PopupSpin> self(this);
    Ref<GameObject> wheelRef(wheel);
    // The callbacks can run after the popup is destroyed, so they test the reference before
    // touching any member. Unscaled time keeps the wheel turning while game time is paused.
    Tweens::Virtual(
        from, to, SPIN_TIME,
        [this, self, wheelRef](float a) {
            if (!self)
                return;
            m_angle = a;
            if (GameObject* w = wheelRef.Get())
                w->transform().SetLocalEulerAngles({0, 0, a});
            // The reward icon follows the slot passing under the arrow and keeps its last picture
            // where there is no slot.
            const int under = SlotAtAngle(a, int(m_itemSpinData.size()));
            if (Image* icon = PopupUi::ImageAt(&gameObject(), "reward-icon"))
                if (const AssetRef* sprite =
                        under >= 0 ? m_config->GetRewardSprite(m_config->luckySpinInfos[size_t(under)].type)
                                   : nullptr)
                    icon->sprite = *sprite;
        })
        .SetEase(Ease::InOutQuint)
        .SetUpdate(UpdateMode::Unscaled)
        .SetTarget(gameObject().GetInstanceID())
        .OnComplete([this, self] {
            if (self)
                SpinComplete();
        });
}

void PopupSpin::SpinComplete() {
    // Cleared before the x2 button appears, since X2RewardOnclick refuses while the wheel is
    // spinning.
    m_spinning = false;
    // The drawn slot is paid; a draw past every chance pays the slot the wheel stopped on.
    m_reward = m_currentSpinIndexResult >= 0 ? m_currentSpinIndexResult
                                             : SlotAtAngle(m_angle, int(m_itemSpinData.size()));
    PopupUi::Show(&gameObject(), "reward-text", true);
    GetReward(m_reward, 1);
    if (GameObject* x2 = gameObject().Find("button-x2")) {
        x2->SetActive(true);
        x2->transform().SetLocalScale({1, 1, 1});
    }
    RevealButtons();
}

void PopupSpin::RevealButtons() {
    if (GameObject* buttons = gameObject().Find("buttons"))
        for (GameObject* b : buttons->children()) {
            Button* button = b->GetComponent<Button>();
            if (button && !button->interactable)
                continue; // the win popup keeps this one off
            b->SetActive(true);
            TransformTweens::Scale(b->transform(), 1, 0.5f)
                .SetEase(Ease::OutBack)
                .SetUpdate(UpdateMode::Unscaled);
        }
}

// The ratio affects the text and not the credit. For 100 coins the first call credits 100 and
// shows +100, and the x2 call credits another 100 and shows +200.
void PopupSpin::GetReward(int slot, int ratio) {
    if (!m_config || slot < 0 || size_t(slot) >= m_config->luckySpinInfos.size())
        return;
    const LuckySpinConfig::Info& info = m_config->luckySpinInfos[size_t(slot)];
    // Each call credits the slot's quantity once; the text shows what the player has won in all.
    switch (info.type) {
    case RewardType::Coin:
        MainController::BonusCoin(info.quantity);
        DailyMissionsManager::OnCoinCollect(info.quantity);
        break;
    case RewardType::Heart:
        MainController::BonusHeart(info.quantity);
        break;
    case RewardType::Crystal:
        MainController::BonusCrystal(info.quantity);
        break;
    default:
        return;
    }
    PopupUi::SetText(&gameObject(), "reward-text", RewardText(info.type, info.quantity * ratio));
}

void PopupSpin::SpinOnclick() {
    if (m_freeSpinCount <= 0)
        return;
    Spin();
    MainController::ActiveHandOnButton(PopupType::Win, false);
    TrackingManager::TapGetLuckySpin();
}

void PopupSpin::X2RewardOnclick() {
    if (m_spinning || m_doubled || m_reward < 0)
        return;
    // The flag is tested again inside the grant because two requests could be pending before
    // either is rewarded. It is set there too, so asking for a video does not by itself use up the
    // doubling.
    auto grant = [self = Ref<PopupSpin>(this)] {
        PopupSpin* spin = self.Get();
        if (!spin || spin->m_doubled)
            return;
        spin->m_doubled = true;
        spin->GetReward(spin->m_reward, 2);
        MainModel::disableIntersNextLevel = true;
        PopupUi::Show(&spin->gameObject(), "button-x2", false);
        TrackingManager::LuckySpinX2();
    };
    Button* button = PopupUi::ButtonAt(&gameObject(), "button-x2");
    // Inside a popup the request goes through its AskVideo with the button; elsewhere it goes
    // straight to the ads service, if there is one.
    if (PopupBase* popup = gameObject().GetComponentInParent<PopupBase>())
        popup->AskVideo(button, "WATCH_AD_LUCKY_SPIN_X2", grant);
    else if (AdsManager* ads = AdsManager::api())
        ads->ShowVideoReward("WATCH_AD_LUCKY_SPIN_X2", grant);
}

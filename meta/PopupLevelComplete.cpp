/*
 * Adds the result rows and the extra-coins offer to the shared end-of-level popup.
 * PopupLevelEnd::Start fills m_result and m_info, then calls OnShown, which hides the next button
 * and builds the rows, and starts IShown, which reveals next after a delay and plays the music
 * later. X2RewardOnclick reaches CreditX2 directly on the first levels and through a video
 * callback afterwards. A next button that Start made non-interactable is not revealed by either
 * path.
 */
#include "meta/PopupLevelComplete.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "platform/device/Device.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {
constexpr float X2_PULSE_SCALE = 1.1f;
constexpr float X2_PULSE_TIME = 0.25f; // seconds each way
const Vec2 BUTTON_SIZE_AFTER_X2{250, 100};
} // namespace

void PopupLevelComplete::Awake() {
    // The shared replay, next and home handlers close whichever popup this type names, so it has
    // to be set before a button can be used.
    m_popupType = PopupType::LevelComplete;
    PopupBase::Awake();
}

void PopupLevelComplete::VisitFields(FieldVisitor& v) {
    PopupLevelEnd::VisitFields(v);
    v.Field("m_itemWinInfos", m_itemWinInfos);
    v.Field("m_content", m_content);
    v.Field("m_itemWinExample", m_itemWinExample);
    v.Field("m_buttonX2Reward", m_buttonX2Reward);
}

void PopupLevelComplete::Reflect(TypeBuilder<PopupLevelComplete>& t) {
    t.Method("ReplayOnClick", &PopupLevelComplete::ReplayOnClick)
        .Method("NextOnClick", &PopupLevelComplete::NextOnClick)
        .Method("HomeOnClick", &PopupLevelComplete::HomeOnClick)
        .Method("X2RewardOnclick", &PopupLevelComplete::X2RewardOnclick)
        .Method("CloseOnclick", &PopupLevelComplete::CloseOnclick);
}

void PopupLevelComplete::OnShown() {
    if (Button* x2 = m_buttonX2Reward.Get()) {
        // Swells to 1.1 and back, a quarter second each way, without an end. Unscaled time keeps
        // it pulsing while game time is stopped.
        TransformTweens::Scale(x2->transform(), X2_PULSE_SCALE, X2_PULSE_TIME)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(UpdateMode::Unscaled);
        if (m_result && m_result->fakeLevelIndex <= FREE_X2_LAST_LEVEL && x2->gameObject().childCount() > 0)
            x2->gameObject().child(0)->SetActive(false); // the video mark
    }
    if (Button* next = m_buttonNext.Get())
        next->gameObject().SetActive(false);
    GenerateItemWin();
}

Routine PopupLevelComplete::IShown() {
    co_await RealSeconds(NEXT_DELAY);
    if (Button* next = m_buttonNext.Get(); next && next->interactable)
        next->gameObject().SetActive(true);
    co_await RealSeconds(MUSIC_DELAY);
    PlayWinMusic();
}

void PopupLevelComplete::GenerateItemWin() {
    ItemWin* example = m_itemWinExample.Get();
    // Rows pair with infos by index. An existing row is initialised again and the example is
    // cloned only where a row is missing, so a second call refreshes the list instead of doubling
    // it.
    for (size_t i = 0; i < m_itemWinInfos.size(); ++i) {
        ItemWin* row = i < m_itemWinList.size() ? m_itemWinList[i].Get() : nullptr;
        if (!row && example) {
            InstantiateOptions options;
            // Without a content object the copies go beside the example, under its own parent.
            options.parent = m_content.Get() ? &m_content->gameObject() : example->gameObject().parent();
            GameObject* copy = Instantiate(example->gameObject(), options);
            row = copy ? copy->GetComponent<ItemWin>() : nullptr;
            if (!row)
                continue;
            copy->SetActive(true);
            m_itemWinList.emplace_back(row);
        }
        if (row)
            row->Init(m_itemWinInfos[i], GetPoint(m_itemWinInfos[i].type));
    }
}

// Coins are computed from the level's units with the current bonus settings, while kills and stars
// are read from the result. A missing record gives 0, as does a type the switch does not list.
int PopupLevelComplete::GetPoint(ItemWinType type) const {
    switch (type) {
    case ItemWinType::Coin: {
        const int units = m_info ? m_info->levelCoin : 0;
        return Math::CoinsFromUnits(units, MainModel::extraCoin, MainModel::hasBonusLevelCoin);
    }
    case ItemWinType::MonsterKilled:
        return m_result ? m_result->monsterKilled : 0;
    case ItemWinType::Star:
        return m_result ? m_result->point : 0;
    }
    return 0;
}

void PopupLevelComplete::X2RewardOnclick() {
    if (InputBlocked() || !m_result)
        return;
    if (m_result->fakeLevelIndex > FREE_X2_LAST_LEVEL) {
        // The callback holds a Ref and looks the popup up again, since the popup may be gone by
        // the time the video ends. The flag in MainModel does not depend on it and is set first.
        AskVideo(m_buttonX2Reward.Get(), "WATCH_AD_LUCKY_SPIN_X2", [self = Ref<PopupLevelComplete>(this)] {
            MainModel::disableIntersNextLevel = true;
            if (PopupLevelComplete* popup = self.Get())
                popup->CreditX2();
        });
        return;
    }
    CreditX2();
}

void PopupLevelComplete::CreditX2() {
    // Reads the result from MainModel again, and without one leaves the buttons as they are.
    const LevelResult* result = MainModel::levelResult.get();
    if (!result)
        return;
    MainController::BonusCoin(result->coin * (MainModel::extraCoin + 3));
    if (Button* x2 = m_buttonX2Reward.Get())
        x2->gameObject().SetActive(false);
    // Next appears here at once, even if IShown is still waiting to reveal it.
    if (Button* next = m_buttonNext.Get(); next && next->interactable)
        next->gameObject().SetActive(true);
    for (Button* b : {m_buttonNext.Get(), m_buttonHome.Get()})
        if (b)
            if (RectTransform* rect = b->gameObject().GetComponent<RectTransform>())
                rect->SetSizeDelta(BUTTON_SIZE_AFTER_X2);
}

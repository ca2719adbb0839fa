/*
 * Runs one reward reel from the draw to the payout. Init builds the rows, draws the winner and
 * starts the spin; when the spin completes, MoveToWinner slides the strip to the drawn row and
 * IShowClaim opens the claim. ClaimOnClick leads to Pay, directly on a free reel and through the
 * popup's video otherwise. The motion is display only, as m_winnerIndex is fixed before the strip
 * moves. That index serves the rows, the summed chances and m_rewards alike, so the three must
 * keep the same order.
 */
#include "meta/CheckpointReward.h"

#include <algorithm>

#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "level/GameController.h"
#include "level/LevelPlayHooks.h"
#include "meta/PopupCheckpoint.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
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
const Vec2 CRYSTAL_ROW_SIZE{100, 150};
// Positions in m_iconSprites. They differ from the values of CheckpointRewardType, where Heal is 0
// and Coin is 2, so neither can be cast to the other.
enum Icon { ICON_COIN = 0, ICON_HEART = 1, ICON_HEAL = 2, ICON_CRYSTAL = 3 };

// Changes the height and keeps x. The reference is resolved on each call because a tween may still
// be running when the strip is gone.
void SetStripY(const Ref<RectTransform>& strip, float y) {
    if (RectTransform* r = strip.Get())
        r->SetAnchoredPosition({r->anchoredPosition().x, y});
}
} // namespace

void CheckpointReward::Reward::VisitFields(FieldVisitor& v) {
    // The enum passes through an int and is copied back, so a visitor that writes the field
    // reaches the member and one that only reads it leaves the member as it was.
    int type = int(m_rewardType);
    v.Field("m_rewardType", type);
    m_rewardType = CheckpointRewardType(type);
    v.Field("m_value", m_value);
    v.Field("m_chanceToGet", m_chanceToGet);
}

void CheckpointReward::VisitFields(FieldVisitor& v) {
    v.Field("m_rewardCount", m_rewardCount);
    v.Field("m_rewards", m_rewards);
    v.Field("m_iconSprites", m_iconSprites);
    v.Field("m_rewardTemplate", m_rewardTemplate);
    v.Field("m_container", m_container);
    v.Field("m_moveTime", m_moveTime);
    v.Field("m_claimButton", m_claimButton);
    v.Field("m_isFree", m_isFree);
    v.Field("m_spinTick", m_spinTick);
    v.Field("m_rewardClaim", m_rewardClaim);
    v.Field("m_audioClaim", m_audioClaim);
    v.Field("weaponsInPool", weaponsInPool);
    v.Field("weaponNames", weaponNames);
    v.Field("m_weaponSprites", m_weaponSprites);
    v.Field("skinsInPool", skinsInPool);
    v.Field("m_skinSprites", m_skinSprites);
}

void CheckpointReward::Reflect(TypeBuilder<CheckpointReward>& t) {
    t.Method("ClaimOnClick", &CheckpointReward::ClaimOnClick);
}

// The comparison is strict, so a row wins exactly as many rolls as its chance. Chances of 50, 30
// and 20 sum to 50, 80 and 100: rolls 0 to 49 give row 0, 50 to 79 row 1 and 80 to 99 row 2. A row
// with chance 0 adds nothing to the sum and cannot win.
int CheckpointReward::WinnerOf(const std::vector<int>& summedChances, int roll) {
    for (size_t i = 0; i < summedChances.size(); ++i)
        if (summedChances[i] > roll)
            return int(i);
    return -1;
}

void CheckpointReward::Init(PopupCheckpoint* popup) {
    m_popup = popup;
    if (GameObject* claim = m_claimButton.Get())
        claim->SetActive(false);
    m_audio = SoundManager::PlaySound(m_spinTick.address, true, false);
    // Capped by the configured list, so a larger m_rewardCount cannot index past its end.
    const int n = std::min<int>(m_rewardCount, int(m_rewards.size()));
    RectTransform* strip = m_container.Get();
    if (!strip || n <= 0)
        return;
    strip->SetSizeDelta({strip->sizeDelta().x, ROW_HEIGHT * n});
    // Saved before the spin moves the strip: each pass starts from this height, and MoveToWinner
    // returns to it.
    m_originalPos = strip->transform().localPosition();
    const int roll = Random::RangeInt(0, ROLL_RANGE);
    GameObject* example = m_rewardTemplate.Get();
    m_chanceToGet.clear();
    // With four rows the heights come to -525, -175, 175 and 525, a stack centred on zero.
    for (int i = 0; i < n; ++i) {
        const Reward& reward = m_rewards[i];
        InstantiateOptions options;
        options.parent = &strip->gameObject();
        GameObject* row = example ? Instantiate(*example, options) : nullptr;
        Image* icon = nullptr;
        Text* amount = nullptr;
        if (row) {
            row->SetActive(true);
            // Rows stack upwards from the strip's bottom, one row high each.
            if (RectTransform* r = row->GetComponent<RectTransform>())
                r->SetAnchoredPosition({0, ROW_HEIGHT * i - ROW_HEIGHT / 2 * (n - 1)});
            if (GameObject* g = row->Find("icon"))
                icon = g->GetComponent<Image>();
            if (GameObject* g = row->Find("amount"))
                amount = g->GetComponent<Text>();
        }
        auto showIcon = [&](const AssetRef* sprite) {
            if (icon && sprite)
                icon->sprite = *sprite;
        };
        auto iconAt = [this](size_t k) { return k < m_iconSprites.size() ? &m_iconSprites[k] : nullptr; };
        switch (reward.m_rewardType) {
        case CheckpointRewardType::Weapon:
        case CheckpointRewardType::Skin: {
            // Only what the player does not own yet can be offered to try.
            const bool weapon = reward.m_rewardType == CheckpointRewardType::Weapon;
            const std::vector<std::string>& pool = weapon ? weaponsInPool : skinsInPool;
            const std::vector<std::string>& owned =
                weapon ? MainModel::unlockedWeapons : MainModel::unlockedSkins;
            // Holds positions, not names, because the pick also indexes the sprite list and, for
            // weapons, weaponNames; these lists run parallel to the pool.
            std::vector<size_t> candidates;
            for (size_t k = 0; k < pool.size(); ++k)
                if (std::find(owned.begin(), owned.end(), pool[k]) == owned.end())
                    candidates.push_back(k);
            if (candidates.empty())
                break;
            // The upper bound is exclusive: three candidates give 0, 1 or 2.
            const size_t pick = candidates[size_t(Random::RangeInt(0, int(candidates.size())))];
            const std::vector<AssetRef>& sprites = weapon ? m_weaponSprites : m_skinSprites;
            // TryWeapon takes a WeaponName and TrySkin a string, so a weapon is looked up in the
            // parallel list while a skin keeps its pool entry.
            if (weapon) {
                if (pick < weaponNames.size())
                    m_rewardWeaponName = weaponNames[pick];
            } else {
                m_rewardSkinName = pool[pick];
            }
            showIcon(pick < sprites.size() ? &sprites[pick] : nullptr);
            // An item to try has no quantity, so the template's text is removed; the check after
            // the switch keeps a number from being written here.
            if (amount)
                amount->text.clear();
            break;
        }
        case CheckpointRewardType::Crystal:
            if (row)
                if (RectTransform* r =
                        row->Find("icon") ? row->Find("icon")->GetComponent<RectTransform>() : nullptr)
                    r->SetSizeDelta(CRYSTAL_ROW_SIZE);
            showIcon(iconAt(ICON_CRYSTAL));
            break;
        case CheckpointRewardType::Heal:
            showIcon(iconAt(ICON_HEAL));
            break;
        case CheckpointRewardType::Heart:
            showIcon(iconAt(ICON_HEART));
            break;
        case CheckpointRewardType::Coin:
            showIcon(iconAt(ICON_COIN));
            break;
        }
        if (amount && reward.m_rewardType != CheckpointRewardType::Weapon &&
            reward.m_rewardType != CheckpointRewardType::Skin)
            amount->text = std::to_string(reward.m_value);
        // Added even when no row object could be made, so that the sums stay in step with
        // m_rewards.
        m_chanceToGet.push_back(reward.m_chanceToGet + (i > 0 ? m_chanceToGet.back() : 0));
    }
    m_winnerIndex = WinnerOf(m_chanceToGet, roll);
    // n passes of the strip, then the settle on the winner.
    Ref<RectTransform> ref(strip);
    const float start = m_originalPos.y;
    // The height that centres the last, topmost row, the same as WinnerY(n, n - 1): with four rows
    // 175 - 700 = -525.
    const float end = ROW_HEIGHT / 2 - ROW_HEIGHT / 2 * n;
    Ref<CheckpointReward> self(this);
    // Each loop restarts from the first height, so four rows at the default 0.4 seconds spin for
    // 1.6 seconds. Unscaled time keeps the reel turning while game time is stopped.
    Tweens::Virtual(start, end, m_moveTime, [ref](float y) { SetStripY(ref, y); })
        .SetEase(Ease::Linear)
        .SetLoops(n, LoopType::Restart)
        .SetUpdate(UpdateMode::Unscaled)
        .SetTarget(TransformTweens::Key(strip->transform()))
        .OnComplete([self] {
            if (CheckpointReward* reel = self.Get())
                reel->MoveToWinner();
        });
}

void CheckpointReward::MoveToWinner() {
    RectTransform* strip = m_container.Get();
    if (!strip)
        return;
    const int n = std::min<int>(m_rewardCount, int(m_rewards.size()));
    // Puts the strip back at the height where each pass began, so the settle starts from there and
    // not from the end of the last pass.
    strip->transform().SetLocalPosition(m_originalPos);
    Ref<RectTransform> ref(strip);
    // Without a drawn row the strip stays at its start. Otherwise the target is the negative of
    // the row's own height: of four rows, row 1 lies at -175 and the strip rests at 700 - 350 -
    // 175 = 175.
    if (m_winnerIndex >= 0)
        Tweens::Virtual(m_originalPos.y, WinnerY(n, m_winnerIndex), m_moveTime,
                        [ref](float y) { SetStripY(ref, y); })
            .SetUpdate(UpdateMode::Unscaled)
            .SetTarget(TransformTweens::Key(strip->transform()));
    StartCoroutine(IShowClaim());
}

Routine CheckpointReward::IShowClaim() {
    co_await RealSeconds(CLAIM_DELAY);
    // Set whether or not a row was drawn; ClaimOnClick tests the winner separately.
    m_settled = true;
    // A reel whose chances leave the roll without a row has nothing to claim.
    if (GameObject* claim = m_claimButton.Get())
        claim->SetActive(m_winnerIndex >= 0);
    if (GameObject* tick = m_audio.Get())
        Destroy(tick);
    SoundManager::PlaySound(m_rewardClaim.address, false, false);
}

// Stops the tick sound of a reel that is ended before IShowClaim has done so.
void CheckpointReward::End() {
    if (GameObject* tick = m_audio.Get())
        Destroy(tick);
}

void CheckpointReward::ClaimOnClick() {
    PopupCheckpoint* popup = m_popup.Get();
    // Pay tests the claim and the winner again, because on a reel with a video it runs later, from
    // a callback.
    if (m_claimed || m_winnerIndex < 0 || !m_settled || (popup && popup->InputBlocked()))
        return;
    SoundManager::PlaySound(m_audioClaim.address, false, false);
    if (m_isFree) {
        Pay();
        return;
    }
    // A reel that asks for a video pays only after a video that rewarded the viewer.
    GameObject* claim = m_claimButton.Get();
    // The reel may be destroyed while the video plays, so the callback holds a reference and gives
    // up if it no longer resolves.
    Ref<CheckpointReward> self(this);
    if (popup)
        popup->AskVideo(claim ? claim->GetComponent<Button>() : nullptr, "WATCH_AD_CHECKPOINT_REWARD",
                        [self] {
                            CheckpointReward* reel = self.Get();
                            if (!reel)
                                return;
                            if (PopupCheckpoint* owner = reel->m_popup.Get())
                                owner->SetWatchedAds();
                            TrackingManager::WatchAdCheckpointReward();
                            reel->Pay();
                        });
}

void CheckpointReward::Pay() {
    if (m_claimed || m_winnerIndex < 0 || m_winnerIndex >= int(m_rewards.size()))
        return;
    // Marked before the payout, so a second call returns at the check above and the reward is paid
    // once.
    m_claimed = true;
    const Reward& reward = m_rewards[size_t(m_winnerIndex)];
    switch (reward.m_rewardType) {
    case CheckpointRewardType::Heal:
        HeroHooks::UpdatePlayerHp(reward.m_value);
        break;
    case CheckpointRewardType::Heart:
        MainController::BonusHeart(reward.m_value);
        GameController::UpdateHeart(0, std::nullopt);
        break;
    case CheckpointRewardType::Coin:
        MainController::BonusCoin(reward.m_value);
        break;
    case CheckpointRewardType::Weapon:
        MainController::TryWeapon(m_rewardWeaponName);
        break;
    case CheckpointRewardType::Skin:
        MainController::TrySkin(m_rewardSkinName);
        break;
    case CheckpointRewardType::Crystal:
        MainController::BonusCrystal(reward.m_value);
        break;
    }
    if (GameObject* claim = m_claimButton.Get())
        claim->SetActive(false);
}

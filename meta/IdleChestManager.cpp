/*
 * Runs the chest through waiting, ready, opening, payout and the change to the next one.
 * IScheduleChest counts down and enables the button; OnChestClick plays the opening, after which
 * OnAnimComplete starts two chains side by side. One pays the reward and ends in
 * OpenChestComplete, which moves m_currentChestIndex on; the other waits, hides the chest and ends
 * in ShowChest, which reads that index, so the payout has to finish first. m_claiming lasts from
 * the tap until the chest is hidden, and m_inCutscene holds the next chest back until the HUD
 * returns.
 */
#include "meta/IdleChestManager.h"

#include <algorithm>

#include "core/DailyMissionsManager.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SoundManager.h"
#include "level/CutSceneController.h"
#include "level/GameController.h"
#include "meta/CountdownText.h"
#include "meta/OfferTimer.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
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
constexpr const char* kTag = "idle-chest";
constexpr float OPEN_TIME = 0.6f;        // seconds: the chest bursts open
constexpr float SHOW_TIME = 0.4f;        // seconds: the next chest grows in, the opened one shrinks away
constexpr float READY_PULSE = 1.08f;     // scale of the ready chest's beat
constexpr float READY_PULSE_TIME = 0.5f; // seconds each way
constexpr float BADGE_TIME = 0.5f;
constexpr float BADGE_RISE = 100; // reference units
// These times are tied to HIDE_DELAY. Ten coins take 10 x 0.05 s to spawn, 0.1 s to scatter, 10 x
// 0.1 s to take off and 0.1 s more, about 1.7 s in all, while the hide chain takes 2 s plus 0.4 s
// of shrinking. Longer times or a larger MAX_SHOWER_COINS use up that margin, and ShowChest would
// then still find the old index.
constexpr float COIN_SPAWN_EVERY = 0.05f;
constexpr float COIN_SCATTER_TIME = 0.1f;
constexpr float COIN_FLY_EVERY = 0.1f;
constexpr float COIN_FLY_TIME = 0.8f;
constexpr float COIN_FADE_TIME = 0.5f;
constexpr float HEART_GROW_TIME = 0.1f;
constexpr float HEART_FLY_TIME = 0.8f;
const Vec2 RIGHT_ANCHOR_AT{-130, -280};
const Vec2 LEFT_ANCHOR_AT{130, -320};

// Each call wraps the same two storage keys, so Remaining and Clear act on one stored wait.
OfferTimer Timer() {
    return OfferTimer(IdleChestManager::KEY_START, IdleChestManager::KEY_COUNTDOWN);
}

// Both anchors go to the same corner, so the position is an offset from it: x is -130 on the right
// and 130 on the left, inward in both cases.
void Anchor(RectTransform* rect, bool right) {
    if (!rect)
        return;
    const Vec2 corner = right ? Vec2{1, 1} : Vec2{0, 1};
    rect->SetAnchorMin(corner);
    rect->SetAnchorMax(corner);
    rect->SetAnchoredPosition(right ? RIGHT_ANCHOR_AT : LEFT_ANCHOR_AT);
}
} // namespace

void IdleChestReward::VisitFields(FieldVisitor& v) {
    // The visitor works on an int, so the enum passes through a local that is written back
    // afterwards; without that step a loaded value would be lost.
    int type = int(rewardType);
    v.Field("rewardType", type);
    rewardType = IdleRewardType(type);
    v.Field("value", value);
}

void IdleChestManager::VisitFields(FieldVisitor& v) {
    v.Field("m_chestConditions", m_chestConditions);
    v.Field("m_chestReward", m_chestReward);
    v.Field("m_chestImage", m_chestImage);
    v.Field("m_spriteIdle", m_spriteIdle);
    v.Field("m_spriteReady", m_spriteReady);
    v.Field("m_spriteOpen", m_spriteOpen);
    v.Field("m_chestNumber", m_chestNumber);
    v.Field("m_button", m_button);
    v.Field("m_timerText", m_timerText);
    v.Field("m_coinHeartDisplay", m_coinHeartDisplay);
    v.Field("m_rewardIcons", m_rewardIcons);
    v.Field("m_itemHeart", m_itemHeart);
    v.Field("m_avatar", m_avatar);
    v.Field("m_coinLevelStartPos", m_coinLevelStartPos);
    v.Field("m_coinCompleteHolder", m_coinCompleteHolder);
    v.Field("m_coinCompleteFinishPos", m_coinCompleteFinishPos);
    v.Field("m_audioCollectCoin", m_audioCollectCoin);
    v.Field("m_audioRainCoin", m_audioRainCoin);
    v.Field("m_audioOpen", m_audioOpen);
}

void IdleChestManager::Reflect(TypeBuilder<IdleChestManager>& t) {
    t.Method("OnChestClick", &IdleChestManager::OnChestClick)
        .Method("HideChestComplete", &IdleChestManager::HideChestComplete);
}

void IdleChestManager::Awake() {
    m_inCutscene = false;
    m_currentChestIndex = Storage::Current().GetInt(KEY_INDEX, 0);
    // A stored index can fall outside the cycle, for example 5 when only 5 chests are set up. It
    // restarts at 0, which lets Remaining index m_chestConditions without a check of its own.
    if (m_chestConditions.empty() || m_currentChestIndex < 0 ||
        m_currentChestIndex >= int(m_chestConditions.size()))
        m_currentChestIndex = 0;
    if (GameObject* badge = m_coinHeartDisplay.Get())
        badge->SetActive(false);
    if (Image* heart = m_itemHeart.Get())
        heart->gameObject().SetActive(false);
}

void IdleChestManager::Start() {
    m_timer = StartCoroutine(IScheduleChest());
    if (Text* number = m_chestNumber.Get())
        number->text = std::to_string(m_currentChestIndex + 1);
    // The side is settled once here; the chest, the coin holder and the direction of the coin
    // scatter all follow it.
    m_onRightSide = !RemoteConfig::showX4ExtendRight;
    Anchor(gameObject().GetComponent<RectTransform>(), m_onRightSide);
    Anchor(m_coinCompleteHolder.Get(), m_onRightSide);
    Listen(CutSceneController::transitionEvent,
           [this](bool full, float time, bool finish) { OnCutScene(full, time, finish); });
    Listen(GameController::activateUIGameSceneEvent, [this](bool on) { OnActive(on); });
}

void IdleChestManager::OnDestroy(DestroyReason) {
    // CreateCompleteCoin normally destroys the rain sound itself; this covers a manager that goes
    // away before the shower gets that far.
    if (GameObject* rain = m_soundRainCoin.Get())
        Destroy(rain);
}

double IdleChestManager::Remaining() const {
    // An empty cycle counts as a wait of 0. Otherwise the current chest's own wait is passed to
    // the timer together with the stored values.
    const double wait =
        m_chestConditions.empty() ? 0 : double(m_chestConditions[size_t(m_currentChestIndex)]);
    return Timer().Remaining(wait);
}

// Ready at the same moment the timer shows "Ready": a wait that has just reached 0 opens too.
bool IdleChestManager::HasChestReward() const {
    return Remaining() <= 0;
}

void IdleChestManager::ShowState(const AssetRef& sprite, bool pulse) {
    Image* chest = m_chestImage.Get();
    if (!chest)
        return;
    // An empty sprite reference keeps the picture already shown.
    if (!sprite.empty())
        chest->sprite = sprite;
    Transform& t = chest->transform();
    // The ready pulse loops without end and may be cut off at any size, so it is killed and the
    // scale put back to 1 before the new state starts.
    TransformTweens::Kill(t);
    t.SetLocalScale({1, 1, 1});
    // Swings between 1 and 1.08, half a second each way, on unscaled time so that the beat goes on
    // while game time is slowed or stopped.
    if (pulse)
        TransformTweens::Scale(t, READY_PULSE, READY_PULSE_TIME)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(UpdateMode::Unscaled);
}

Routine IdleChestManager::IScheduleChest() {
    if (Text* text = m_timerText.Get())
        text->gameObject().SetActive(true);
    // The button stays off for the whole wait. A wait that is already over skips the loop and goes
    // straight to the ready state.
    if (Button* button = m_button.Get())
        button->interactable = false;
    ShowState(m_spriteIdle, false);
    // The wait follows the wall clock: each tick reads it again, so a stalled or frozen game never drifts
    // the timer, and a wait that ran out while the game was closed is over at once.
    double remaining = Remaining();
    while (remaining > 0) {
        if (Text* text = m_timerText.Get())
            text->text = ShortCountdownText(remaining);
        co_await RealSeconds(1);
        remaining = Remaining();
    }
    if (Button* button = m_button.Get())
        button->interactable = true;
    ShowState(m_spriteReady, true);
    if (Text* text = m_timerText.Get())
        text->text = "Ready";
}

void IdleChestManager::OnChestClick() {
    // The stored wait is cleared only at the end of the payout, so HasChestReward stays true
    // during the opening; m_claiming is what stops a second tap from paying twice.
    if (m_claiming || !HasChestReward())
        return;
    m_claiming = true;
    if (Button* button = m_button.Get())
        button->interactable = false;
    // Reported before the payout moves the index on, so it names the chest that was tapped.
    TrackingManager::ImpressionIdleChestIngame(m_currentChestIndex);
    if (Text* text = m_timerText.Get())
        text->gameObject().SetActive(false);
    ShowState(m_spriteOpen, false);
    SoundManager::PlaySound(m_audioOpen.address, false, false);
    Image* chest = m_chestImage.Get();
    // Without a picture there is no animation to wait for, so the opening counts as finished at
    // once.
    if (!chest) {
        OnAnimComplete("open");
        return;
    }
    Ref<IdleChestManager> self(this);
    TransformTweens::PunchScale(chest->transform(), {0.3f, 0.3f, 0}, OPEN_TIME, 6).OnComplete([self] {
        if (IdleChestManager* manager = self.Get())
            manager->OnAnimComplete("open");
    });
}

void IdleChestManager::OnAnimComplete(const std::string& animation) {
    if (animation != "open")
        return;
    // The reward starts before the hide delay does, and neither waits for the other.
    OpenChest();
    StartCoroutine(DelayHideChest());
}

void IdleChestManager::OpenChest() {
    // Copied by value, since the index moves on during the payout. A chest with no reward entry
    // gets the default, 0 coins, which completes at once and still advances the cycle.
    const IdleChestReward reward = size_t(m_currentChestIndex) < m_chestReward.size()
                                       ? m_chestReward[size_t(m_currentChestIndex)]
                                       : IdleChestReward{};
    switch (reward.rewardType) {
    case IdleRewardType::Coin:
        ShowCoinHeartDisplay(reward.value, 1);
        StartCoroutine(CreateCompleteCoin(reward.value));
        break;
    case IdleRewardType::Heart:
        CreateHeart(reward.value);
        ShowCoinHeartDisplay(reward.value, 0);
        break;
    default:
        // Nothing pays a skin from the chest; the cycle still moves on so it never sticks on this chest.
        Log::Info(kTag, "Chest {0} holds a reward kind the chest cannot pay ({1}); it is skipped",
                  m_currentChestIndex, int(reward.rewardType));
        OpenChestComplete();
        break;
    }
    DailyMissionsManager::OnIdleChest();
}

void IdleChestManager::ShowCoinHeartDisplay(int value, int iconIndex) {
    GameObject* badge = m_coinHeartDisplay.Get();
    if (!badge)
        return;
    badge->SetActive(true);
    RectTransform* rect = badge->GetComponent<RectTransform>();
    if (rect)
        rect->SetAnchoredPosition({0, 0});
    if (GameObject* t = badge->Find("text"))
        if (Text* text = t->GetComponent<Text>())
            text->text = "+" + std::to_string(value);
    if (GameObject* i = badge->Find("icon"))
        if (Image* icon = i->GetComponent<Image>(); icon && size_t(iconIndex) < m_rewardIcons.size())
            icon->sprite = m_rewardIcons[size_t(iconIndex)];
    badge->transform().SetLocalScale({0, 0, 0});
    TransformTweens::Scale(badge->transform(), 1, BADGE_TIME).SetEase(Ease::OutBack);
    // The badge rises from 0 to 100 while it grows. The rise is filed under the same key as the
    // badge's transform tweens, so killing by that key covers both.
    Ref<RectTransform> ref(rect);
    if (rect)
        Tweens::To([ref] { return ref.Get() ? ref.Get()->anchoredPosition().y : 0.f; },
                   [ref](float y) {
                       if (RectTransform* r = ref.Get())
                           r->SetAnchoredPosition({r->anchoredPosition().x, y});
                   },
                   BADGE_RISE, BADGE_TIME)
            .SetTarget(TransformTweens::Key(badge->transform()));
}

Routine IdleChestManager::CreateCompleteCoin(int count) {
    // Nothing to pay still has to finish the chest, or the cycle would stay on it.
    if (count <= 0) {
        OpenChestComplete();
        co_return;
    }
    RectTransform* holder = m_coinCompleteHolder.Get();
    GameObject* example = holder ? holder->gameObject().Find("coin") : nullptr;
    m_soundRainCoin = SoundManager::PlaySound(m_audioRainCoin.address, true, false);
    std::vector<Ref<GameObject>> coins;
    // 250 coins show as 10 pictures, 3 coins as 3. Without a holder or a "coin" template none
    // appear, yet the full amount is still paid below.
    const int shown = std::min(count, MAX_SHOWER_COINS);
    const float width = holder ? holder->rect().width : 0, height = holder ? holder->rect().height : 0;
    // Toward the screen's middle: left of a chest on the right side, right of one on the left.
    const float side = m_onRightSide ? -1.f : 1.f;
    for (int i = 0; example && i < shown; ++i) {
        InstantiateOptions options;
        options.parent = &holder->gameObject();
        GameObject* coin = Instantiate(*example, options);
        if (!coin)
            continue;
        coin->SetActive(true);
        if (Transform* start = m_coinLevelStartPos.Get())
            coin->transform().SetPosition(start->position());
        // Local to the holder: with a width of 400 and the chest on the right, x falls between
        // -200 and 0, and y within half the height either way.
        const Vec3 to{side * Random::RangeFloat(0, width / 2), Random::RangeFloat(-height / 2, height / 2),
                      0};
        TransformTweens::LocalMove(coin->transform(), to, COIN_SCATTER_TIME);
        coins.emplace_back(coin);
        co_await Seconds(COIN_SPAWN_EVERY);
    }
    co_await Seconds(COIN_SCATTER_TIME);
    if (GameObject* rain = m_soundRainCoin.Get())
        Destroy(rain);
    const Vec3 finish = m_coinCompleteFinishPos.Get() ? m_coinCompleteFinishPos->position() : Vec3{};
    // Coins can disappear during the waits, so each one is looked up again before it flies.
    for (Ref<GameObject>& c : coins) {
        GameObject* coin = c.Get();
        if (!coin)
            continue;
        const Vec3 from = coin->transform().position();
        // The path bends up and to the left by a tenth of the horizontal distance, at least 1:
        // from x 500 to x 100 the bend is 40 on both axes.
        const Vec3 bend = from + Vec3{-1, 1, 0} * std::max(1.f, std::abs(from.x - finish.x) * 0.1f);
        const std::string clip = m_audioCollectCoin.address;
        Ref<GameObject> ref = c;
        // The callback holds the coin and the clip name, not the manager. On landing the coin
        // grows to 3 while fading, and is destroyed when that time is up.
        TransformTweens::Path(coin->transform(), {from, bend, finish}, COIN_FLY_TIME)
            .SetEase(Ease::InCubic)
            .OnComplete([ref, clip] {
                GameObject* landed = ref.Get();
                if (!landed)
                    return;
                SoundManager::PlaySound(clip, false, false);
                TransformTweens::Scale(landed->transform(), 3, COIN_FADE_TIME);
                if (Image* image = landed->GetComponent<Image>()) {
                    Ref<Image> img(image);
                    Tweens::To([img] { return img.Get() ? img.Get()->color.a : 0.f; },
                               [img](float a) {
                                   if (Image* i = img.Get())
                                       i->color.a = a;
                               },
                               0.f, COIN_FADE_TIME);
                }
                Destroy(landed, COIN_FADE_TIME);
            });
        co_await Seconds(COIN_FLY_EVERY);
    }
    // The total is credited about 0.2 s after the last coin takes off, while that coin is still in
    // its 0.8 s flight.
    co_await Seconds(COIN_FLY_EVERY);
    // The full amount, not the number of coins shown.
    MainModel::UpdateTotalCoin(count);
    OpenChestComplete();
}

void IdleChestManager::CreateHeart(int value) {
    Image* heart = m_itemHeart.Get();
    // Holds just the amount, so the payment does not need the manager to exist when the animation
    // ends.
    auto credit = [value] {
        MainModel::UpdateHeart(value);
        GameController::updateHeartEvent.Raise(MainModel::totalHeart, std::nullopt);
    };
    if (!heart) {
        credit();
        OpenChestComplete();
        return;
    }
    GameObject& g = heart->gameObject();
    g.SetActive(true);
    if (RectTransform* rect = g.GetComponent<RectTransform>())
        rect->SetAnchoredPosition({0, 0});
    g.transform().SetLocalScale({0, 0, 0});
    heart->color = Color::White();
    // With no avatar set, the heart grows and shrinks in place.
    const Vec3 target = m_avatar.Get() ? m_avatar->position() : g.transform().position();
    Ref<IdleChestManager> self(this);
    Ref<Image> ref(heart);
    // Takes 0.1 + 0.8 + 0.5 = 1.4 s, which also ends before the hide delay of 2 s.
    Tweens::Sequence()
        .Append(TransformTweens::Scale(g.transform(), 1, HEART_GROW_TIME))
        .Append(TransformTweens::Move(g.transform(), target, HEART_FLY_TIME).SetEase(Ease::InCubic))
        .Append(TransformTweens::Scale(g.transform(), 0, BADGE_TIME))
        .OnComplete([self, ref, credit] {
            if (Image* h = ref.Get())
                h->gameObject().SetActive(false);
            credit();
            if (IdleChestManager* manager = self.Get())
                manager->OpenChestComplete();
        });
}

// Ends every kind of payout, after the reward has been credited. The index wraps round: in a cycle
// of 4 chests, 3 is followed by 0. The cleared wait and the new index are saved together.
void IdleChestManager::OpenChestComplete() {
    Timer().Clear();
    m_currentChestIndex =
        m_chestConditions.empty() ? 0 : (m_currentChestIndex + 1) % int(m_chestConditions.size());
    Storage::Current().SetInt(KEY_INDEX, m_currentChestIndex);
    Storage::Current().Save();
}

Routine IdleChestManager::DelayHideChest() {
    co_await Seconds(HIDE_DELAY);
    HideChest();
}

void IdleChestManager::HideChest() {
    if (GameObject* badge = m_coinHeartDisplay.Get())
        badge->SetActive(false);
    Image* chest = m_chestImage.Get();
    if (!chest) {
        HideChestComplete();
        return;
    }
    Ref<IdleChestManager> self(this);
    // Ends whatever tween still acts on the scale, so that the shrinking does not compete with it.
    TransformTweens::Kill(chest->transform());
    TransformTweens::Scale(chest->transform(), 0, SHOW_TIME).SetEase(Ease::InBack).OnComplete([self] {
        if (IdleChestManager* manager = self.Get())
            manager->HideChestComplete();
    });
}

// Releases the claim first, so that OnActive may show the next chest. During a cutscene the object
// is switched off instead, and OnActive brings it back later.
void IdleChestManager::HideChestComplete() {
    m_claiming = false;
    if (m_inCutscene) {
        m_hiddenByCutscene = true;
        gameObject().SetActive(false);
        return;
    }
    ShowChest();
}

void IdleChestManager::ShowChest() {
    // A chest put away during a cutscene comes back with the HUD.
    if (!gameObject().activeSelf())
        gameObject().SetActive(true);
    m_hiddenByCutscene = false;
    if (Text* number = m_chestNumber.Get())
        number->text = std::to_string(m_currentChestIndex + 1);
    // OnActive can come here while the old countdown is still running; without the stop two
    // routines would drive the same text and button. Restarting costs no waiting time, as the wait
    // is stored.
    m_timer.Stop();
    m_timer = StartCoroutine(IScheduleChest());
    if (Image* chest = m_chestImage.Get()) {
        chest->transform().SetLocalScale({0, 0, 0});
        TransformTweens::Scale(chest->transform(), 1, SHOW_TIME).SetEase(Ease::OutBack);
    }
}

// The finish event does not clear the flag; that is left to OnActive, when the game UI is switched
// on again.
void IdleChestManager::OnCutScene(bool, float, bool finish) {
    if (!finish)
        m_inCutscene = true;
}

void IdleChestManager::OnActive(bool toActive) {
    if (!toActive || !m_inCutscene)
        return;
    m_inCutscene = false;
    // During a claim the hide chain is still under way. With the flag now cleared,
    // HideChestComplete shows the next chest itself.
    if (!m_claiming)
        ShowChest();
}

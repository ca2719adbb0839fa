/*
 * Turns the open and close requests raised through MainController into popup objects under this
 * hub. OnOpenPopup either goes on to OpenPopup, which sets the mask and counters and starts the
 * IOpen coroutine, or parks the kind in m_queue. IOpen loads and builds the popup; ClosePopup
 * shrinks it and ends in Finish, which drops the kind from m_prev and lets OpenNextOrFinish take
 * the next. m_prev holds the kinds loading or on screen, m_popups the built objects until their
 * close begins, m_closing the kinds shrinking. A kind left in m_prev keeps the queue waiting.
 */
#include "meta/PopupManager.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "meta/IngamePopupDailyMission.h"
#include "meta/PopupBase.h"
#include "platform/asset/Assets.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
constexpr const char* kTag = "popup";
PopupManager* s_instance = nullptr;

std::string Decimal(int value) {
    return std::to_string(value);
}
} // namespace

std::function<void(PopupManager&)> PopupManager::developerPanel;

PopupManager* PopupManager::Instance() {
    return s_instance;
}

bool PopupManager::CanOpenPopup(PopupType type) {
    return s_instance && s_instance->CanOpen(type);
}

// Two cases give false: a kind that TemplateOf does not map, which yields null, and a mapped kind
// whose template reference was left empty.
bool PopupManager::CanOpen(PopupType type) const {
    const AssetRef* ref = TemplateOf(type);
    return ref && !ref->empty();
}

// A kind that is not listed still gets the active mask, but with alpha 0 instead of DIM_ALPHA.
bool PopupManager::IsDim(PopupType type) {
    switch (type) {
    case PopupType::DailyReward:
    case PopupType::Pause:
    case PopupType::ReviveStick:
    case PopupType::HeartStore:
    case PopupType::ShopIngame:
    case PopupType::BossCollection:
    case PopupType::Win:
    case PopupType::Upgrade:
    case PopupType::Checkpoint:
    case PopupType::DailyMissions:
    case PopupType::LevelComplete:
        return true;
    default:
        return false;
    }
}

float PopupManager::CloseTime(PopupType type) {
    return type == PopupType::Win || type == PopupType::LevelComplete ? CLOSE_TIME_END : CLOSE_TIME;
}

// Drops const only to reuse the switch of the other overload; the result goes back as a pointer to
// const, so callers cannot change the reference through it.
const AssetRef* PopupManager::TemplateOf(PopupType type) const {
    return const_cast<PopupManager*>(this)->TemplateOf(type);
}

AssetRef* PopupManager::TemplateOf(PopupType type) {
    switch (type) {
    case PopupType::DailyReward:
        return &m_dailyReward;
    case PopupType::UnlockSkin:
        return &m_unlockSkin;
    case PopupType::WatchAds:
        return &m_watchAds;
    case PopupType::BoostItems:
        return &m_boostItems;
    case PopupType::Pause:
        return &m_pause;
    case PopupType::ReviveRedBlue:
        return &m_reviveRedBlue;
    case PopupType::ReviveStick:
        return &m_reviveStick;
    case PopupType::Update:
        return &m_update;
    case PopupType::HeartStore:
        return &m_shopHeart;
    case PopupType::ShopIngame:
        return &m_shopIngame;
    case PopupType::BossCollection:
        return &m_bossCollection;
    case PopupType::SkinSelection:
        return &m_skinComboSelection;
    case PopupType::Win:
        return &m_win;
    case PopupType::LevelComplete:
        return &m_levelComplete;
    case PopupType::Upgrade:
        return &m_upgrade;
    case PopupType::Checkpoint:
        return &m_checkpoint;
    case PopupType::LevelSelection:
        return &m_levelSelection;
    case PopupType::DailyMissions:
        return &m_dailyMissions;
    default:
        return nullptr;
    }
}

// The counters' local positions are recorded here, before any popup borrows them, because IOpen
// puts them back to these values at each loan. Both counters, the mask and the cheat panel start
// hidden.
void PopupManager::Awake() {
    s_instance = this;
    Scene::Get().MarkPersistent(&gameObject().root());
    if (GameObject* lives = m_popUpLivesIcon.Get()) {
        m_livesPos = lives->transform().localPosition();
        if (GameObject* a = lives->Find("avatar"))
            m_avatar = a->GetComponent<Image>();
        if (GameObject* h = lives->Find("lb-heart-value"))
            m_textHeart = h->GetComponent<Text>();
        lives->SetActive(false);
    }
    if (GameObject* coin = m_popUpCoinIcon.Get()) {
        m_coinPos = coin->transform().localPosition();
        if (GameObject* c = coin->Find("text-coin"))
            m_textCoin = c->GetComponent<Text>();
        coin->SetActive(false);
    }
    if (Image* mask = m_mask.Get())
        mask->gameObject().SetActive(false);
    if (GameObject* cheat = m_cheat.Get())
        cheat->SetActive(false);
    m_cheatCounter = -1;

    Listen(MainController::openPopupEvent, [this](PopupType t, bool a) { OnOpenPopup(t, a); });
    Listen(MainController::closePopupEvent, [this](PopupType t, bool a) { ClosePopup(t, a); });
    Listen(MainController::openSceneEvent, [this](SceneType t) { OnOpenScene(t); });
    Listen(DailyMissionsManager::updateMissionProgress,
           [this](const DailyMission& mission, int slot) { OnMissionProgress(mission, slot); });
    Listen(MainController::activeHandOnButtonEvent, [this](PopupType t, bool on) { OnHandActivate(t, on); });
    Listen(MainController::updateHeartEvent, [this](int heart) {
        if (Text* t = m_textHeart.Get())
            t->text = Decimal(heart);
    });
    // When there is no configuration or no avatar for the skin, the sprite shown so far stays.
    Listen(GameController::changeSkinEvent, [this](const std::string& skin) {
        ConfigLoader* config = ConfigLoader::Instance();
        const AssetRef* avatar = config ? config->config.GetPlayerAvatar(skin) : nullptr;
        if (Image* a = m_avatar.Get(); a && avatar)
            a->sprite = *avatar;
    });
    // Flows that would wait on a popup take the way that needs none when this hub cannot open it.
    MainController::canOpenPopup = [](PopupType type) { return CanOpenPopup(type); };
    // The back button closes the popup on top; one already closing counts as handled.
    MainController::closeTopPopup = [] { return s_instance && s_instance->CloseTop(); };
    // Runs last, so the panel is added to a hub whose references, listeners and hooks are already
    // set.
    if (developerPanel)
        developerPanel(*this);
}

// The return value says whether the back press was used up, not whether a popup has gone: a popup
// that is shrinking, or whose OnBack decides to stay, still gives true.
bool PopupManager::CloseTop() {
    if (m_prev.empty())
        return false;
    const PopupType top = m_prev.back();
    if (IsClosing(top))
        return true;
    // The popup decides what back means for it (a revive offer declined fails the level).
    GameObject* popup = Popup(top);
    if (PopupBase* base = popup ? popup->GetComponent<PopupBase>() : nullptr)
        base->OnBack();
    else
        MainController::ClosePopup(top, true);
    return true;
}

void PopupManager::OnDestroy(DestroyReason) {
    // A newer hub may have woken before this one goes; it then owns s_instance and has replaced
    // both hooks, so clearing them here would cut off the living hub.
    if (s_instance == this) {
        s_instance = nullptr;
        MainController::canOpenPopup = nullptr;
        MainController::closeTopPopup = nullptr;
    }
}

void PopupManager::VisitFields(FieldVisitor& v) {
    v.Field("m_mask", m_mask);
    v.Field("m_dailyReward", m_dailyReward);
    v.Field("m_unlockSkin", m_unlockSkin);
    v.Field("m_watchAds", m_watchAds);
    v.Field("m_boostItems", m_boostItems);
    v.Field("m_pause", m_pause);
    v.Field("m_reviveRedBlue", m_reviveRedBlue);
    v.Field("m_reviveStick", m_reviveStick);
    v.Field("m_update", m_update);
    v.Field("m_shopHeart", m_shopHeart);
    v.Field("m_shopIngame", m_shopIngame);
    v.Field("m_bossCollection", m_bossCollection);
    v.Field("m_skinComboSelection", m_skinComboSelection);
    v.Field("m_win", m_win);
    v.Field("m_levelComplete", m_levelComplete);
    v.Field("m_upgrade", m_upgrade);
    v.Field("m_checkpoint", m_checkpoint);
    v.Field("m_levelSelection", m_levelSelection);
    v.Field("m_dailyMissions", m_dailyMissions);
    v.Field("m_cheat", m_cheat);
    v.Field("m_cheatButtons", m_cheatButtons);
    v.Field("m_hand", m_hand);
    v.Field("m_popUpCoinIcon", m_popUpCoinIcon);
    v.Field("m_popUpLivesIcon", m_popUpLivesIcon);
    v.Field("m_missionToasts", m_missionToasts);
}

void PopupManager::Reflect(TypeBuilder<PopupManager>& t) {
    t.Method("CheatLeftOnclick", &PopupManager::CheatLeftOnclick)
        .Method("CheatCenterOnclick", &PopupManager::CheatCenterOnclick)
        .Method("CheatRightOnclick", &PopupManager::CheatRightOnclick)
        .Method("OnClearAllPrevPopup", &PopupManager::OnClearAllPrevPopup);
}

GameObject* PopupManager::Popup(PopupType type) const {
    auto it = m_popups.find(type);
    return it == m_popups.end() ? nullptr : it->second.Get();
}

// ClosePopup removes the kind from m_popups at once, so during the shrink Popup() gives null and
// this list is what tells a closing popup from one that was never built.
bool PopupManager::IsClosing(PopupType type) const {
    return std::find(m_closing.begin(), m_closing.end(), type) != m_closing.end();
}

// The mask goes on even for a request that has to wait. With Win open, a DailyReward request is
// queued, while a WatchAds request opens at once and makes m_prev {Win, WatchAds}. The queue
// stores the kind without playAnim, so a popup that waited always opens animated.
void PopupManager::OnOpenPopup(PopupType type, bool playAnim) {
    if (Image* mask = m_mask.Get())
        mask->gameObject().SetActive(true);
    if (m_prev.empty() || type == PopupType::WatchAds)
        OpenPopup(type, playAnim);
    else
        m_queue.push_back({type});
}

void PopupManager::OpenPopup(PopupType type, bool playAnim) {
    if (Image* mask = m_mask.Get())
        mask->color = Color{0, 0, 0, IsDim(type) ? DIM_ALPHA : 0};
    AssetRef* reference = TemplateOf(type);
    GameObject* coin = m_popUpCoinIcon.Get();
    GameObject* lives = m_popUpLivesIcon.Get();
    const bool endOfLevel = type == PopupType::Win || type == PopupType::LevelComplete;
    // The counters are filled before the template load starts, so they already show current values
    // when IOpen moves them onto the panel. The coin counter is switched on for Win,
    // LevelComplete, Upgrade and Checkpoint, the lives counter for Checkpoint alone.
    if (endOfLevel || type == PopupType::Checkpoint) {
        ConfigLoader* config = ConfigLoader::Instance();
        const AssetRef* avatar = config ? config->config.GetPlayerAvatar(MainModel::CurrentSkin()) : nullptr;
        if (Image* a = m_avatar.Get(); a && avatar)
            a->sprite = *avatar;
        if (Text* t = m_textHeart.Get())
            t->text = Decimal(MainModel::totalHeart);
    }
    if (endOfLevel || type == PopupType::Upgrade || type == PopupType::Checkpoint) {
        if (coin)
            coin->SetActive(true);
        if (Text* t = m_textCoin.Get())
            t->text = Decimal(MainModel::totalCoin);
    }
    if (type == PopupType::Checkpoint && lives)
        lives->SetActive(true);
    StartCoroutine(IOpen(reference, type, playAnim));
}

// Runs in two stages around the template load. The kind enters m_prev before the wait, so requests
// arriving during the load are queued behind it; each failure after that point goes through Finish
// to take the kind out again.
Routine PopupManager::IOpen(AssetRef* reference, PopupType type, bool playAnim) {
    if (!reference || reference->empty()) {
        // A kind without a popup opens nothing; the queue goes on so the hub never stalls on it.
        OpenNextOrFinish();
        co_return;
    }
    m_prev.push_back(type);
    // Loads are kept by address, so opening the same template again awaits the operation already
    // stored. The reference points into the map; std::map keeps it valid while other addresses are
    // added, but not once this entry is erased.
    std::shared_ptr<AsyncOp<TemplateAsset>>& op = m_loaded[reference->address];
    if (!op)
        op = Assets::LoadAsync<TemplateAsset>(reference->address);
    co_await Await(op);
    GameObject* source = op->Succeeded() && op->Result() ? op->Result()->root.Get() : nullptr;
    if (!source) {
        Log::Error(kTag, "The popup template '{0}' could not be loaded: {1}", reference->address,
                   op->Error());
        // Forgetting the failed operation makes the next request try the load again. It comes
        // after the log line because op refers to the erased entry.
        m_loaded.erase(reference->address);
        Finish(type, nullptr);
        co_return;
    }
    InstantiateOptions options;
    options.parent = &gameObject();
    GameObject* popup = Instantiate(*source, options);
    if (!popup) {
        Finish(type, nullptr);
        co_return;
    }
    m_popups[type] = Ref<GameObject>(popup);
    if (PopupBase* base = popup->GetComponent<PopupBase>())
        base->m_popupType = type;
    GameObject* panel = popup->Find("panel");
    // Only the popups that show the shared counters take them, so the one underneath keeps its own.
    const bool borrows = UsesCounters(type) && panel;
    GameObject* coin = borrows ? m_popUpCoinIcon.Get() : nullptr;
    GameObject* lives = borrows ? m_popUpLivesIcon.Get() : nullptr;
    // The owner is remembered so that closing some other kind, such as WatchAds on top of Win,
    // leaves the counters where they are.
    if (borrows)
        m_counterOwner = type;
    // The stored positions were measured under the counters' first parent, so each is applied
    // before the counter moves to the panel. The move comes before the panel is scaled to 0, so
    // the counters grow together with it.
    if (coin) {
        coin->transform().SetLocalPosition(m_coinPos);
        coin->SetParent(panel, true);
    }
    if (lives) {
        lives->transform().SetLocalPosition(m_livesPos);
        lives->SetParent(panel, true);
    }
    if (panel) {
        panel->transform().SetLocalScale({0, 0, 0});
        // Without animation the same tween runs with duration 0 instead of a separate path.
        // Unscaled time lets the popup grow while the game is paused.
        TransformTweens::Scale(panel->transform(), 1, playAnim ? OPEN_TIME : 0)
            .SetEase(Ease::OutBack)
            .SetUpdate(UpdateMode::Unscaled);
    }
    if (coin)
        coin->SetAsLastSibling();
    if (lives)
        lives->SetAsLastSibling();
}

// Taking the kind out of m_popups first makes a second close request for it a no-op, even while
// the first is still shrinking. The reference is copied before the erase because the iterator is
// invalid afterwards.
void PopupManager::ClosePopup(PopupType type, bool playAnim) {
    auto it = m_popups.find(type);
    if (it == m_popups.end())
        return;
    Ref<GameObject> ref = it->second;
    m_popups.erase(it);
    GameObject* popup = ref.Get();
    if (!popup) {
        // The popup went with its scene: the kind is still done, so the queue moves on.
        Finish(type, nullptr);
        return;
    }
    if (PopupBase* base = popup->GetComponent<PopupBase>())
        base->BlockInput();
    GameObject* panel = popup->Find("panel");
    if (!playAnim || !panel) {
        // The counters must leave the panel before Finish destroys the popup, since they are its
        // children and would be destroyed with it. The animated path below keeps the same order.
        ReturnCounters(type);
        Finish(type, popup);
        return;
    }
    m_closing.push_back(type);
    panel->transform().SetLocalScale({1, 1, 1});
    // The callback holds a Ref rather than a raw pointer because the popup may disappear during
    // the shrink; Finish accepts the null that results. With the times set here a Win popup takes
    // 0.5 s and a Pause popup 0.25 s, both in unscaled time.
    TransformTweens::Scale(panel->transform(), 0, CloseTime(type))
        .SetEase(Ease::InBack)
        .SetUpdate(UpdateMode::Unscaled)
        .OnComplete([this, type, ref] {
            auto c = std::find(m_closing.begin(), m_closing.end(), type);
            if (c != m_closing.end())
                m_closing.erase(c);
            ReturnCounters(type);
            Finish(type, ref.Get());
        });
}

bool PopupManager::UsesCounters(PopupType type) {
    return type == PopupType::Win || type == PopupType::LevelComplete || type == PopupType::Upgrade ||
           type == PopupType::Checkpoint;
}

// Does nothing unless this kind is the current borrower. Both counters come back under the hub
// hidden, with their scale set to 1 whatever the shrunken panel left in it; the next OpenPopup
// switches on those it needs.
void PopupManager::ReturnCounters(PopupType type) {
    if (m_counterOwner != type)
        return;
    m_counterOwner.reset();
    for (GameObject* counter : {m_popUpCoinIcon.Get(), m_popUpLivesIcon.Get()}) {
        if (!counter)
            continue;
        counter->SetParent(&gameObject(), true);
        counter->transform().SetLocalScale({1, 1, 1});
        counter->SetActive(false);
    }
}

// Accepts a null popup and a kind no longer listed in m_prev, so failed loads and vanished popups
// end here too. Closing WatchAds from {Win, WatchAds} leaves {Win}: the mask stays on and the
// queue waits until Win is finished as well.
void PopupManager::Finish(PopupType type, GameObject* popup) {
    auto it = std::find(m_prev.begin(), m_prev.end(), type);
    if (it != m_prev.end())
        m_prev.erase(it);
    if (popup)
        Destroy(popup);
    // The popup underneath the watch-ads popup stays open with its mask and queue.
    if (type == PopupType::WatchAds && !m_prev.empty())
        return;
    if (!m_prev.empty())
        return;
    OpenNextOrFinish();
}

// The next kind is removed from the queue before it is opened, so a kind without a template, which
// leads back here through IOpen, moves on to the one after it and the chain ends. Once the queue
// is empty the mask goes off and MainController is told that no popup is left.
void PopupManager::OpenNextOrFinish() {
    if (!m_prev.empty())
        return;
    if (!m_queue.empty()) {
        PopupType next = m_queue.front().pType;
        m_queue.erase(m_queue.begin());
        OpenPopup(next, true);
        return;
    }
    if (Image* mask = m_mask.Get())
        mask->gameObject().SetActive(false);
    MainController::FinishPopup();
}

// Passes the toast the number of other toasts now running. With slots 0 and 2 running, progress in
// slot 1 passes 2; the slot itself is not counted even if its toast is already running. Slots
// outside the list, and empty entries, are ignored.
void PopupManager::OnMissionProgress(const DailyMission& mission, int slot) {
    if (slot < 0 || size_t(slot) >= m_missionToasts.size())
        return;
    IngamePopupDailyMission* toast = m_missionToasts[size_t(slot)].Get();
    if (!toast)
        return;
    int others = 0;
    for (size_t i = 0; i < m_missionToasts.size(); ++i)
        if (IngamePopupDailyMission* other = m_missionToasts[i].Get();
            other && i != size_t(slot) && other->isRunning)
            ++others;
    toast->RunNotification(mission, others);
}

// Clears the two lists and nothing else: built popups stay in m_popups, so a later ClosePopup can
// still find and destroy them.
void PopupManager::OnClearAllPrevPopup() {
    m_queue.clear();
    m_prev.clear();
}

void PopupManager::OnOpenScene(SceneType type) {
    for (Ref<GameObject>& b : m_cheatButtons)
        if (GameObject* g = b.Get())
            g->SetActive(type == SceneType::Home);
}

void PopupManager::OnHandActivate(PopupType, bool) {
    // The win popup's lucky-wheel hand belongs to that popup; every other target is the home view's.
    if (GameObject* hand = m_hand.Get())
        hand->SetActive(false);
}

// The three taps must come in the order left, centre, right. m_cheatCounter is -1 when idle, 0
// after left and 1 after centre; a tap out of order is ignored and does not reset the sequence.
void PopupManager::CheatLeftOnclick() {
    if (m_cheatCounter != -1)
        return;
    m_cheatCounter = 0;
    m_cheatTimer.Stop();
    m_cheatTimer = StartCoroutine(DelayResetCheat());
}

void PopupManager::CheatCenterOnclick() {
    if (m_cheatCounter != 0)
        return;
    m_cheatCounter = 1;
    // The earlier timer has to stop before a new one starts. With left at 0 s and centre at 0.9 s,
    // the first timer would otherwise reset the sequence at 1.0 s, leaving 0.1 s for the last tap.
    m_cheatTimer.Stop();
    m_cheatTimer = StartCoroutine(DelayResetCheat());
}

void PopupManager::CheatRightOnclick() {
    if (m_cheatCounter != 1)
        return;
    m_cheatCounter = -1;
    m_cheatTimer.Stop();
    if (GameObject* cheat = m_cheat.Get())
        cheat->SetActive(true);
}

Routine PopupManager::DelayResetCheat() {
    co_await Seconds(CHEAT_RESET_TIME);
    m_cheatCounter = -1;
}

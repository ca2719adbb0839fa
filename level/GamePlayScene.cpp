/*
 * Draws the heads-up display of a running level and reacts to the hub's events with sprites,
 * tweens, music and popups. Awake subscribes, the first OnEnable picks the layout and calls
 * GameController::Init, InitUI dresses the display for the level and ends in ReadyPlay, and
 * OnReady and OnSceneReady together decide when GameController::Ready may be called. Later events
 * move icons between world positions and the avatar, and a quit request ends in SceneOut. Tween
 * callbacks reach views and icons mostly through Ref handles, because those objects can be gone
 * when a tween ends. One flight carries game logic: BuffHeart calls DoRevival when the heart
 * lands.
 */
#include "level/GamePlayScene.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SoundManager.h"
#include "level/DamageDealerInfo.h"
#include "level/GameController.h"
#include "platform/anim/AnimationState.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DamageNumber.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace platform;

// Shared by every instance of the view, which is why handing out and resetting numbers both go
// through lockObject.
int GamePlayScene::m_starID = 0;
std::mutex GamePlayScene::lockObject;

namespace {
constexpr const char* kTag = "level";
// Set once per installation, when the first-install heart allowance was given.
constexpr const char* KEY_REMOTE_DEFAULT_HEART = "remote-default-heart";
constexpr const char* PLACEMENT_BACK_HOME = "BACK_HOME";
constexpr const char* PLACEMENT_FAIL_LEVEL = "FAIL_LEVEL";
constexpr const char* PLACEMENT_WIN_LEVEL = "WIN_LEVEL";
constexpr const char* PLACEMENT_RESTART_LEVEL = "RESTART_LEVEL";
constexpr const char* CLIP_CLICK = "button-click";
// The boss bar rests at anchored y 0 and hides at y 200 (reference units).
constexpr float BOSS_BAR_HIDDEN_Y = 200;
constexpr int MAX_RAIN_COINS = 10;
// The star display shows three slots, whatever the level holds.
constexpr int STAR_SLOTS = 3;

// The initialiser runs while the program's static objects are being set up, and that side effect
// is the point: it registers the star counter's reset with Statics. The bool just gives the lambda
// something to initialise.
const bool kResetRegistered = [] {
    Statics::Register([] { GamePlayScene::ResetStarIDs(); });
    return true;
}();

void OpenHome() {
    MainController::OpenScene(SceneType::Home);
}
void OpenGame() {
    MainController::OpenScene(SceneType::Game);
}

// Tween target key of a component. It is the id of the component's game object, so two components
// on one object share a key, and killing tweens by one of them also stops those tagged through the
// other.
uint64_t ObjectKey(const Component& c) {
    return c.gameObject().GetInstanceID();
}
uint64_t ObjectKey(const GameObject& g) {
    return g.GetInstanceID();
}

// Without a configuration the frontier counts as level 0, so callers that compare it with a
// threshold see a player who has no progress.
int FrontierRunning() {
    const ConfigLoader* config = ConfigLoader::Instance();
    return config ? config->fakeMapLevel() : 0;
}

// Accepts a null parent, which lets lookups be nested and tested once at the end, as in
// Child(Child-like result, name) chains for the star display.
GameObject* Child(const Transform* parent, const char* name) {
    return parent ? parent->gameObject().FindChild(name) : nullptr;
}

// The image's colour with another opacity, as a tween setter needs it.
void SetAlpha(Graphic& g, float a) {
    Color c = g.color;
    c.a = a;
    g.color = c;
}
} // namespace

// ---- Creation and the first enable

void GamePlayScene::Awake() {
    KvStore& store = Storage::Current();
    // Two conditions guard the allowance: the flag is still 0 and the frontier level is 0. With
    // progress already made the heart total stays as it is and the flag is not written. The amount
    // replaces totalHeart; it is not added to it.
    if (store.GetInt(KEY_REMOTE_DEFAULT_HEART, 0) == 0 && FrontierRunning() == 0) {
        MainModel::totalHeart = RemoteConfig::defaultHeart;
        store.SetInt(KEY_REMOTE_DEFAULT_HEART, 1);
        MainModel::SaveAllInfo();
    }
    // The subscriptions are made ahead of the GameController::Init call in OnEnable, so events
    // raised from that call onwards already find this view.
    Listen(GameController::activateUIGameSceneEvent, [this](bool on) { ActivateUI(on); });
    Listen(GameController::initUIEvent, [this](int maxPoint) { InitUI(maxPoint); });
    Listen(GameController::updatePointEvent,
           [this](int remain, Position pos, int direction) { OnUpdatePoint(remain, pos, direction); });
    Listen(GameController::updateHealthEvent, [this](int point) { OnUpdateHealth(point); });
    Listen(GameController::levelLoadedEvent, [this] { OnReady(); });
    Listen(GameController::updateTreasureKeyEvent,
           [this](int value, Position pos, int direction) { OnUpdateTreasureKey(value, pos, direction); });
    Listen(GameController::buffHeartEvent, [this](Vec2 savePoint) { OnBuffHeart(savePoint); });
    Listen(GameController::quitEvent,
           [this](QuitGameReason reason, bool force) { OnShowHome(reason, force); });
    Listen(GameController::updateHeartEvent, [this](int value, Position pos) { OnUpdateHeart(value, pos); });
    Listen(GameController::getCoinAdsEvent, [this](int value, Position pos) { OnUpdateCoin(value, pos); });
    Listen(GameController::updateBossHpEvent, [this](int max, int hp) { OnUpdateBossHealth(max, hp); });
    Listen(GameController::bossAppearEvent, [this] { OnBossAppear(); });
    Listen(GameController::updateLevelCoinEvent, [this] { OnUpdateLevelCoin(); });
    Listen(GameController::objectCollectedEvent,
           [this](const AssetRef& sprite, Position pos) { OnObjectCollected(sprite, pos); });
    // OnSceneReady and the levelLoadedEvent handler OnReady may be called in either order; the
    // flags m_levelStands and m_readyPending sort that out.
    Listen(MainController::readySceneEvent, [this](SceneType t) { OnSceneReady(t); });
    Listen(GameController::finishEvent, [this](Vec2 start, Vec2 finish) { OnFinish(start, finish); });
    KeepSubscription(CutsceneHooks::SubscribeTransition(
        [this](bool isFull, float duration, bool finish) { OnCutScene(isFull, duration, finish); }));
    KeepSubscription(
        HeroHooks::SubscribePlayerHp([this](int last, int current) { OnUpdateStickHP(last, current); }));
    Listen(GameController::changeSkinEvent, [this](const std::string& skin) { OnChangeSkin(skin); });
    Listen(GameController::showDamageEvent, [this](const std::shared_ptr<DamageDealerInfo>& info,
                                                   const Ref<GameObject>& hit) { OnShowDamage(info, hit); });
}

void GamePlayScene::OnEnable() {
    // Enabling the view again must not run GameController::Init a second time or add another
    // listener to the key effect, so all of the setup below sits behind this flag.
    if (m_enabledOnce)
        return;
    m_enabledOnce = true;
    if (SkeletonGraphic* effect = m_effectKey.Get(); effect && effect->animationState()) {
        AnimationStateListener listener;
        // The listener is stored in the effect's animation state, not in this view, so it holds a
        // Ref and does nothing once the view is gone.
        listener.onComplete = [self = Ref<GamePlayScene>(this)](TrackEntry& entry) {
            if (GamePlayScene* scene = self.Get())
                scene->ActiveKey(entry);
        };
        effect->animationState()->AddListener(std::move(listener));
    }
    m_keyQuantity = 0;
    GameController::Init();

    // Climbs from this object to the nearest canvas above and keeps that canvas's root. WorldToHud
    // converts positions through it; with no canvas at all, pickups update the display without a
    // flight.
    for (GameObject* g = &gameObject(); g && !m_canvas; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>())
            m_canvas = c->rootCanvas();
    // Reached when no ancestor carries a canvas: one below this object serves instead.
    if (!m_canvas)
        if (Canvas* c = gameObject().GetComponentInChildren<Canvas>(true))
            m_canvas = c->rootCanvas();

    if (GameObject* chest = m_buttonIdleChest.Get())
        chest->SetActive(RemoteConfig::showIdleChestIngame && ShowsPauseButton());
    if (GameObject* pause = m_buttonPause.Get())
        pause->SetActive(ShowsPauseButton());
    m_currentCoinDisplay = 0;
    if (Text* coins = m_levelCoinText.Get())
        coins->text = "0";

    // The stick layout is the one in use; the star display, the coin text and the heart total follow it.
    if (GameObject* normal = m_liveNormalPanel.Get())
        normal->SetActive(false);
    // The children are found by name and replace the references the fields held before. A child
    // that is absent leaves the earlier reference in place, so renaming an object in the panel
    // silently sends updates to the old target.
    if (GameObject* stick = m_liveStickPanel.Get()) {
        stick->SetActive(true);
        if (GameObject* avatar = stick->FindChild("avatar"))
            m_avatar = avatar->GetComponent<Image>();
        if (GameObject* points = stick->FindChild("points"))
            m_pointObject = &points->transform();
        if (GameObject* coin = stick->Find("level-coin/level-coin-text"))
            m_levelCoinText = coin->GetComponent<Text>();
        if (GameObject* heart = stick->Find("heart-display/lb-heart-value")) {
            m_textHeart = heart->GetComponent<Text>();
            if (Text* text = m_textHeart.Get())
                text->text = std::to_string(MainModel::totalHeart);
        }
    }
    // Mode and empty slots are applied to the display in use, after the layout was chosen.
    const bool normalMode = !MainModel::gameInfo || MainModel::gameInfo->playMode == PlayMode::Normal;
    // A missing run record counts as Normal mode, so the stars stay visible then; in the other
    // modes the display is hidden.
    if (Transform* points = m_pointObject.Get())
        points->gameObject().SetActive(normalMode);
    if (GameObject* slots = Child(m_pointObject.Get(), "points")) {
        // Entry 1 of the star sprites and colours is the empty look, entry 0 the collected one.
        // UpdatePointProgres later switches single slots from 1 to 0.
        for (GameObject* slot : slots->children()) {
            if (Image* image = slot->GetComponent<Image>()) {
                ShowSprite(*image, m_spriteStars, m_colorStars, 1);
                slot->transform().SetLocalScale({1.5f, 1.5f, 1});
            }
        }
    }
}

// Exposes fields to the visitor under fixed names. Members missing from this list, such as
// m_canvas, m_maxPoint and m_bosses, are filled in by OnEnable and InitUI instead. The strings are
// separate from the member names, so renaming a member does not change its string.
void GamePlayScene::VisitFields(FieldVisitor& v) {
    v.Field("m_avatar", m_avatar);
    v.Field("m_bossPoint", m_bossPoint);
    v.Field("m_progressHp", m_progressHp);
    v.Field("m_pointObject", m_pointObject);
    v.Field("m_bossTarget", m_bossTarget);
    v.Field("m_keyTarget", m_keyTarget);
    v.Field("m_effectKey", m_effectKey);
    v.Field("m_textKey", m_textKey);
    v.Field("m_textHeart", m_textHeart);
    v.Field("m_levelCoinText", m_levelCoinText);
    v.Field("m_objectTreasureKeys", m_objectTreasureKeys);
    v.Field("m_spriteKeys", m_spriteKeys);
    v.Field("m_spriteStars", m_spriteStars);
    v.Field("m_colorKeys", m_colorKeys);
    v.Field("m_colorStars", m_colorStars);
    v.Field("m_materialGray", m_materialGray);
    v.Field("m_hiddenCutSceneUI", m_hiddenCutSceneUI);
    v.Field("m_buttonIdleChest", m_buttonIdleChest);
    v.Field("m_buttonPause", m_buttonPause);
    v.Field("m_coinCompleteHolder", m_coinCompleteHolder);
    v.Field("m_liveNormalPanel", m_liveNormalPanel);
    v.Field("m_liveStickPanel", m_liveStickPanel);
    v.Field("m_healthBar", m_healthBar);
    v.Field("m_healthText", m_healthText);
    v.Field("m_musicNormal", m_musicNormal);
    v.Field("m_musicBoss", m_musicBoss);
    v.Field("m_musicWinBoss", m_musicWinBoss);
    v.Field("m_audioCollectCoin", m_audioCollectCoin);
    v.Field("m_audioRainCoin", m_audioRainCoin);
}

// The method is registered under a text name, so it can be called by that name without a direct
// call showing up in a code search.
void GamePlayScene::Reflect(TypeBuilder<GamePlayScene>& t) {
    t.Method("ShowPanelPauseOnclick", &GamePlayScene::ShowPanelPauseOnclick);
}

// Returns the value before the increment, so the first star after a reset gets 0, the next 1.
// Reading and raising the counter under one lock keeps two callers from receiving the same number.
int GamePlayScene::GetStarID() {
    std::lock_guard<std::mutex> lock(lockObject);
    return m_starID++;
}

void GamePlayScene::ResetStarIDs() {
    // Takes the same lock as GetStarID, so a reset cannot fall between another caller's read and
    // increment.
    std::lock_guard<std::mutex> lock(lockObject);
    m_starID = 0;
}

void GamePlayScene::ShowPanelPauseOnclick() {
    // The click sounds before the popup check, so the button answers audibly even when no pause
    // panel can open.
    SoundManager::PlaySound(CLIP_CLICK, false, false);
    if (!MainController::CanOpenPopup(PopupType::Pause)) {
        platform::Log::Info(kTag, "No pause panel can be opened; play goes on");
        return;
    }
    MainController::OpenPopup(PopupType::Pause, true);
}

// True for a first play of a Normal level whose display number is in the remote list. Replays are
// turned down before the list is looked at, and so is a missing run record or result.
bool GamePlayScene::OffersBoosts() {
    const LevelResult* result = MainModel::levelResult.get();
    const GameInfo* info = MainModel::gameInfo.get();
    if (!result || !info || result->isReplay || info->playMode != PlayMode::Normal)
        return false;
    const std::vector<std::string>& listed = RemoteConfig::levelsShowBoosterStore;
    // The list holds text, so the number is compared in its decimal form: level 12 matches the
    // entry "12" but not "012" or "12 ".
    return std::find(listed.begin(), listed.end(), std::to_string(result->fakeLevelIndex)) != listed.end();
}

// The threshold itself counts as reached: with a setting of 3 the button is hidden at frontier 2
// and shown at 3. OnEnable and ActivateUI both ask here, so the interface cannot bring back a
// button the setting hides.
bool GamePlayScene::ShowsPauseButton() const {
    return FrontierRunning() >= RemoteConfig::levelShowButtonPause;
}

// ---- The level stands, is shown, is left

void GamePlayScene::InitUI(int maxPoint) {
    // Holding the shared pointer keeps the run record alive through this method, even if MainModel
    // were to replace it meanwhile.
    const std::shared_ptr<GameInfo> info = MainModel::gameInfo;
    const ConfigLoader* config = ConfigLoader::Instance();
    if (info && config) {
        if (info->playMode == PlayMode::Boss) {
            // Boss mode looks its music up by level number and leaves m_musicNormal as it was. If
            // the boss is not configured, no track is started here.
            if (const BossConfig* boss = config->config.GetBoss(info->level))
                PlayMusic(boss->defaultMusic);
        } else {
            // The world's track is written back to m_musicNormal because DelayPlayNormalMusic
            // returns to that field after a boss is beaten. An empty answer keeps the track the
            // field already held.
            AssetRef music = config->GetBackgroundMusic(info->world, m_musicNormal);
            if (!music.empty())
                m_musicNormal = music;
            PlayMusic(m_musicNormal);
        }
        std::optional<LevelConfig> level = config->GetLevel(info->world, info->level, info->playMode);
        const std::string path = level ? level->levelPath : std::string();
        m_isBossLevel = ConfigLoader::IsBossLevel(path);
        if (m_isBossLevel) {
            if (Image* target = m_bossTarget.Get()) {
                // A Boss-mode level names its boss in the configuration; its path ("boss-giant-golem") does
                // not.
                const std::string boss = info->playMode == PlayMode::Boss && level
                                             ? level->levelName
                                             : ConfigLoader::GetBossName(path);
                // A boss without a configured avatar gets an empty sprite. That matters beyond the
                // picture: OnUpdateBossHealth plays the victory music only when this sprite is
                // set.
                const AssetRef* avatar = config->FindBossAvatar(boss);
                target->sprite = avatar ? *avatar : AssetRef{};
            }
            // m_bossLastMax runs parallel to m_bosses, one entry per boss in the same order, and
            // OnUpdateBossHealth indexes both with the same i. Taking the maxima now means a boss
            // that disappears before its first report still counts towards the shared bar.
            m_bosses = BossHooks::FindBosses();
            m_bossLastMax.clear();
            for (const BossHealth& boss : m_bosses)
                m_bossLastMax.push_back(boss.boss && boss.maxHP ? int(boss.maxHP()) : 0);
        }
    }
    if (Image* target = m_bossTarget.Get())
        target->SetNativeSize();
    // The hub reports stars still to collect; this total is what turns such a report into a slot
    // index, so it must be set before star updates can be shown correctly.
    m_maxPoint = maxPoint;
    if (Slider* bar = m_bossPoint.Get())
        bar->SetValue(1);
    if (Transform* key = m_keyTarget.Get())
        key->gameObject().SetActive(false);
    if (SkeletonGraphic* effect = m_effectKey.Get())
        effect->gameObject().SetActive(false);
    if (Text* text = m_textKey.Get())
        text->gameObject().SetActive(false);
    OnChangeSkin(MainModel::CurrentSkin());
    // Comes last, so that whatever follows from ReadyPlay finds the bar, the icons and the avatar
    // already set.
    GameController::ReadyPlay();
}

void GamePlayScene::OnReady() {
    LevelServiceHooks::LoadInterstitial();
    if (CanvasGroup* keys = m_objectTreasureKeys.Get()) {
        // A fade still running on this panel would write its own opacity on the next frame and
        // undo the 0 set here.
        Tweens::KillTarget(ObjectKey(*keys));
        keys->alpha = 0;
    }
    QuestHooks::BindQuestList(gameObject());
    ResetStarIDs(); // the next level view numbers its stars from 0 again
    // Set before the pending check, because OnSceneReady tests this flag when the coroutine calls
    // it again; otherwise it would merely postpone itself once more.
    m_levelStands = true;
    if (m_readyPending)
        StartCoroutine(IReadyAfterLevel());
}

Routine GamePlayScene::IReadyAfterLevel() {
    co_await NextFrame(); // the level's own start (hearts, analytics) finishes first
    OnSceneReady(SceneType::Game);
}

void GamePlayScene::OnSceneReady(SceneType sceneType) {
    if (sceneType != SceneType::Game)
        return;
    // The view may be announced before its level stands (no cover to wait for): the level comes first.
    if (!m_levelStands) {
        // Remembers the announcement instead of losing it. Example: the scene is announced first,
        // this flag is set, the level then loads, OnReady starts IReadyAfterLevel, and one frame
        // later this method runs again and passes.
        m_readyPending = true;
        return;
    }
    m_readyPending = false;
    // Raised before the boost offer, so listeners have handled the start of the level by the time
    // the popup is asked for.
    GameController::Ready();
    // The booster levels offer their boosts as the level begins.
    if (OffersBoosts() && MainController::CanOpenPopup(PopupType::BoostItems))
        MainController::OpenPopup(PopupType::BoostItems, true);
    // The stored missions are loaded only when the day has not changed; on a new day they are
    // reset and the time stamp is renewed instead.
    if (DailyMissionsManager::CheckNewDay()) {
        DailyMissionsManager::ResetDailies();
        DailyMissionsManager::UpdateLastTimestamp();
    } else {
        DailyMissionsManager::LoadData();
    }
}

void GamePlayScene::OnFinish(Vec2, Vec2) {
    // Once the finish sequence begins the level can no longer be paused from this button.
    if (GameObject* pause = m_buttonPause.Get())
        pause->SetActive(false);
}

void GamePlayScene::OnCutScene(bool, float, bool finish) {
    // Handles just the start of a cutscene. Showing the parts again is left to ActivateUI, which
    // applies the conditions for the pause button and the boss bar that a plain switch-on would
    // ignore.
    if (finish)
        return;
    for (const Ref<GameObject>& part : m_hiddenCutSceneUI)
        if (GameObject* g = part.Get())
            g->SetActive(false);
}

void GamePlayScene::ActivateUI(bool toActive) {
    Slider* bar = m_bossPoint.Get();
    // Without a bar the container is null, and no part that passed the null check below can equal
    // it, so bar->value() is read only when a bar exists.
    GameObject* barContainer = bar ? bar->gameObject().parent() : nullptr;
    for (const Ref<GameObject>& part : m_hiddenCutSceneUI) {
        GameObject* g = part.Get();
        // OnEnable switched the normal panel off in favour of the stick panel; turning it on here
        // would put both layouts on screen at once.
        if (!g || g == m_liveNormalPanel.Get())
            continue;
        if (g == m_buttonPause.Get()) {
            g->SetActive(toActive && ShowsPauseButton());
        } else if (g == barContainer && toActive && bar->value() < 0.1f) {
            SlideBossBar(false, 0.5f); // the boss is beaten: the bar leaves instead of coming back
        } else {
            g->SetActive(toActive);
        }
    }
}

void GamePlayScene::OnShowHome(QuitGameReason reason, bool force) {
    // The first request wins: with m_stop set, a second quit, for instance from a double tap, is
    // ignored. A forced request goes through regardless.
    if (force || !m_stop)
        SceneOut(reason);
    m_stop = true;
}

// Stops the hero, chooses what follows for the given reason and hands that to the scene
// transition. The chosen action is not run here, so an interstitial or the next scene begins when
// the transition calls it.
void GamePlayScene::SceneOut(QuitGameReason reason) {
    GameController::StopPlayer(false);
    // Each reason has to assign this; a new QuitGameReason without its own case would pass an
    // empty action to the transition.
    MainController::Action next;
    switch (reason) {
    case QuitGameReason::Back:
        next = [] { AdsHooks::ShowInterstitial(PLACEMENT_BACK_HOME, OpenHome); };
        break;
    case QuitGameReason::Fail:
        // With this setting on, leaving after a fail or a win goes straight home without an
        // interstitial at this point. Back and Restart do not consult it.
        if (RemoteConfig::showIntersNextLevel)
            next = OpenHome;
        else
            next = [] { AdsHooks::ShowInterstitial(PLACEMENT_FAIL_LEVEL, OpenHome); };
        break;
    case QuitGameReason::Win: {
        const LevelResult* result = MainModel::levelResult.get();
        // The result names a skin or a weapon. Together with a waiting daily reward or the setting
        // above, this sends the player home without an interstitial.
        const bool keptTrial = result && (!result->skin.empty() || !result->weapon.empty());
        if (keptTrial || PopupHooks::HasDailyReward() || RemoteConfig::showIntersNextLevel)
            next = OpenHome;
        else
            next = [] { AdsHooks::ShowInterstitial(PLACEMENT_WIN_LEVEL, OpenHome); };
        break;
    }
    case QuitGameReason::Restart:
        next = [] { AdsHooks::ShowInterstitial(PLACEMENT_RESTART_LEVEL, OpenGame); };
        break;
    case QuitGameReason::Skip:
        // Skipping reloads the game scene directly, without the interstitial that Restart shows
        // first.
        next = OpenGame;
        break;
    }
    MainController::DoSceneTrasition(false, std::move(next));
}

// ---- HUD

GameObject* GamePlayScene::AvatarSibling(const char* name) const {
    // The flying icons sit beside the avatar under one parent. FlyToAvatar relies on this: it uses
    // the avatar's local position as the icon's local target, which is valid only while both share
    // a parent.
    const Image* avatar = m_avatar.Get();
    GameObject* parent = avatar ? avatar->gameObject().parent() : nullptr;
    return parent ? parent->FindChild(name) : nullptr;
}

// Projects a world point to the screen with the main camera and back into the canvas. It yields
// nothing without a camera or canvas, and callers then skip the flight or apply the final value at
// once.
GamePlayScene::Position GamePlayScene::WorldToHud(Vec3 world) const {
    const Camera* camera = Camera::main();
    const Canvas* canvas = m_canvas.Get();
    if (!camera || !canvas)
        return std::nullopt;
    // Depth is dropped, so a pickup standing in front of or behind the level plane is projected as
    // if it lay at z 0.
    const Vec3 screen = camera->WorldToScreen({world.x, world.y, 0});
    return canvas->ScreenToWorld(screen.xy());
}

void GamePlayScene::ShowSprite(Image& image, const std::vector<AssetRef>& sprites,
                               const std::vector<Color>& colours, size_t index) {
    // Sprites and colours are checked separately, so the two lists may differ in length; an index
    // beyond one of them leaves that property unchanged.
    if (index < sprites.size())
        image.sprite = sprites[index];
    if (index < colours.size())
        image.color = colours[index];
    image.SetNativeSize();
}

void GamePlayScene::PlayMusic(const AssetRef& clip) {
    // An empty reference leaves the current track playing instead of stopping it.
    if (!clip.empty())
        SoundManager::PlaySound(AssetName(clip), true, true);
}

void GamePlayScene::OnUpdateLevelCoin() {
    // A count still running is stopped first, or two tweens would write the same text in turn.
    m_coinTextTween.Kill();
    const GameInfo* info = MainModel::gameInfo.get();
    if (!info)
        return;
    // The same sum the win credits, to the coin.
    const int target =
        Math::CoinsFromUnits(info->levelCoin, MainModel::extraCoin, MainModel::hasBonusLevelCoin);
    Ref<Text> text = m_levelCoinText;
    // Counts from the number now shown, not from the previous target. If the text has reached 7 on
    // its way to 10 and the target becomes 15, it runs from 7 to 15 in half a second.
    m_coinTextTween = Tweens::To([this] { return m_currentCoinDisplay; },
                                 [this, text](int value) {
                                     m_currentCoinDisplay = value;
                                     if (Text* t = text.Get())
                                         t->text = std::to_string(value);
                                 },
                                 target, 0.5f)
                          .SetTarget(ObjectKey(*this));
}

void GamePlayScene::OnUpdatePoint(int remainPoint, Position startPos, int direction) {
    // Turns stars left into the slot just earned. With 3 stars in the level, 2 left gives slot 0
    // and 0 left gives slot 2. In a level of 5, 1 left gives 3, which lies beyond the display and
    // is not drawn.
    const int index = m_maxPoint - remainPoint - 1;
    // A star credited at the start has no pickup place, so its slot is filled without a flight.
    if (!startPos) {
        UpdatePointProgres(remainPoint);
        return;
    }
    if (index < 0 || index >= STAR_SLOTS)
        return;
    Transform* display = m_pointObject.Get();
    GameObject* temp = Child(display, "point-temp");
    GameObject* layer = Child(display, "point-temp-parent");
    GameObject* slots = Child(display, "points");
    GameObject* slot = slots ? slots->child(size_t(index)) : nullptr;
    Position hud = WorldToHud(*startPos);
    // When a piece needed for the flight is missing, the slot is still filled, so the count on
    // screen stays right.
    if (!temp || !layer || !slot || !hud) {
        UpdatePointProgres(remainPoint);
        return;
    }
    InstantiateOptions options;
    options.parent = layer;
    GameObject* star = Instantiate(*temp, options);
    if (Image* image = star->GetComponent<Image>())
        ShowSprite(*image, m_spriteStars, m_colorStars, 0);
    star->SetActive(true);
    Transform& t = star->transform();
    t.SetPosition(*hud);
    t.SetLocalScale({2, 2, 1});
    // Read after SetPosition, so it is the pickup point in the layer's own space. The end point is
    // converted into that same space, because LocalPath moves the star relative to its parent.
    const Vec3 start = t.localPosition();
    const Vec3 end = layer->transform().InverseTransformPoint(slot->transform().position());
    TransformTweens::Scale(t, Vec3(1, 1, 1), 0.8f);
    Ref<GameObject> starRef = star;
    Ref<GamePlayScene> self = this;
    // The middle point bends the path 100 units up and 100 to the side given by direction: 1 bends
    // it right, -1 left. The slot is filled on arrival, so the flying star appears to drop into
    // it.
    TransformTweens::LocalPath(t, {start, start + Vec3(float(direction) * 100, 100, 0), end}, 0.8f)
        .SetEase(Ease::InCubic)
        .OnComplete([self, starRef, remainPoint] {
            if (GamePlayScene* scene = self.Get())
                scene->UpdatePointProgres(remainPoint);
            if (GameObject* g = starRef.Get())
                Destroy(g);
        });
}

// Fills the one slot that belongs to this count; the others keep what earlier reports gave them.
// Repeating a report changes nothing, since the same slot gets the same look.
void GamePlayScene::UpdatePointProgres(int remainPoint) {
    const int index = m_maxPoint - remainPoint - 1;
    if (index < 0 || index >= STAR_SLOTS)
        return;
    GameObject* slots = Child(m_pointObject.Get(), "points");
    GameObject* slot = slots ? slots->child(size_t(index)) : nullptr;
    if (Image* image = slot ? slot->GetComponent<Image>() : nullptr)
        ShowSprite(*image, m_spriteStars, m_colorStars, 0);
}

void GamePlayScene::OnUpdateHealth(int point) {
    const Transform* hearts = m_progressHp.Get();
    if (!hearts)
        return;
    const auto& children = hearts->gameObject().children();
    // The child's position in the list is its heart number. With 2 hearts left, children 0 and 1
    // use the default material and child 2 the grey one. A child without a graphic is skipped but
    // still takes up a number.
    for (size_t i = 0; i < children.size(); ++i)
        if (Graphic* heart = children[i]->GetComponent<Graphic>())
            heart->material = int(i) < point ? UiMaterial::Default : m_materialGray;
}

void GamePlayScene::OnUpdateStickHP(int, int current) {
    // The previous health value is not needed: the bar starts from its present fill, so a hit
    // during a running change continues smoothly from there.
    m_stickHPTweener.Kill();
    // The maximum is computed anew for each report, so a change in extraHP shows at once. With a
    // default of 100, an extra 20 and 60 left, the text reads 60/120 and the bar moves to 0.5.
    const int max = RemoteConfig::defaultHP + MainModel::extraHP;
    if (Text* text = m_healthText.Get())
        text->text = std::to_string(current) + "/" + std::to_string(max);
    Ref<Image> bar = m_healthBar;
    // The text is already written here; this only keeps the division below from running with a
    // maximum of 0 or less.
    if (!bar || max <= 0)
        return;
    m_stickHPTweener = Tweens::To([bar] { return bar ? bar->fillAmount : 0.f; },
                                  [bar](float v) {
                                      if (Image* b = bar.Get())
                                          b->fillAmount = v;
                                  },
                                  float(current) / float(max), 0.5f)
                           .SetTarget(ObjectKey(*bar));
}

// A HUD icon pops up where it is, flies to the avatar, shrinks and fades there, then hides; `landed` runs
// then.
void GamePlayScene::FlyToAvatar(Image& image, std::function<void()> landed) {
    Transform& t = image.transform();
    // The avatar is used unchecked because callers obtain the icon through AvatarSibling, which
    // returns nothing without an avatar. They also place the icon and set its scale to 0
    // beforehand, so the first step makes it pop up.
    const Vec3 target = m_avatar->transform().localPosition();
    Ref<Image> imageRef = &image;
    // The steps take 0.1, 0.8 and 0.5 seconds, the fade running alongside the last one, so landed
    // is called about 1.4 seconds after the start.
    Tweens::Sequence()
        .Append(TransformTweens::Scale(t, 1, 0.1f))
        .Append(TransformTweens::LocalMove(t, target, 0.8f).SetEase(Ease::InCubic))
        .Append(TransformTweens::Scale(t, Vec3(0, 0, 1), 0.5f))
        .Join(Tweens::To([imageRef] { return imageRef ? imageRef->color.a : 0.f; },
                         [imageRef](float a) {
                             if (Image* i = imageRef.Get())
                                 SetAlpha(*i, a);
                         },
                         0.f, 0.5f))
        .AppendCallback([imageRef, landed] {
            if (landed)
                landed();
            if (Image* i = imageRef.Get())
                i->gameObject().SetActive(false);
        })
        .SetTarget(ObjectKey(image.gameObject()));
}

void GamePlayScene::OnUpdateHeart(int value, Position itemPos) {
    Ref<Text> text = m_textHeart;
    GameObject* heart = AvatarSibling("item-heart");
    Image* image = heart ? heart->GetComponent<Image>() : nullptr;
    Position hud = itemPos ? WorldToHud(*itemPos) : std::nullopt;
    if (!hud || !image) {
        if (Text* t = text.Get())
            t->text = std::to_string(value);
        return;
    }
    Transform& t = heart->transform();
    // Pickups and the revival flight in BuffHeart share this one icon, so movement left from an
    // earlier use is stopped before it is placed anew.
    TransformTweens::Kill(t);
    t.SetPosition(*hud);
    t.SetLocalScale({0, 0, 0});
    heart->SetActive(true);
    // The previous flight ended with the icon faded to 0; without this reset the next one would be
    // invisible.
    image->color = Color::White();
    // The new total waits for the landing, so number and icon change together. Without a position
    // or icon it was written directly above.
    FlyToAvatar(*image, [text, value] {
        if (Text* tx = text.Get())
            tx->text = std::to_string(value);
    });
}

void GamePlayScene::OnObjectCollected(const AssetRef& sprite, Position itemPos) {
    GameObject* token = AvatarSibling("item-token");
    Image* image = token ? token->GetComponent<Image>() : nullptr;
    Position hud = itemPos ? WorldToHud(*itemPos) : std::nullopt;
    if (!hud || !image)
        return;
    Transform& t = token->transform();
    TransformTweens::Kill(t);
    t.SetPosition(*hud);
    t.SetLocalScale({0, 0, 0});
    image->sprite = sprite;
    // Restores the size of the new sprite before the factor of 100 is applied. Without it the
    // factor would multiply the already enlarged size at the next pickup.
    image->SetNativeSize();
    if (RectTransform* rt = token->GetComponent<RectTransform>())
        rt->SetSizeDelta(rt->sizeDelta() * 100);
    token->SetActive(true);
    image->color = Color::White();
    FlyToAvatar(*image, nullptr);
}

void GamePlayScene::OnUpdateTreasureKey(int value, Position startPos, int direction) {
    Ref<CanvasGroup> display = m_objectTreasureKeys;
    if (!display)
        return;
    // The fade is tagged with the panel's key, so KillTarget below can stop both a running fade
    // and one still waiting out its delay.
    auto fade = [display](float to, float duration) {
        return Tweens::To([display] { return display ? display->alpha : 0.f; },
                          [display](float a) {
                              if (CanvasGroup* g = display.Get())
                                  g->alpha = a;
                          },
                          to, duration)
            .SetTarget(ObjectKey(*display));
    };
    // Cancels a fade-out planned by an earlier key and brings the panel back. Without a start
    // position only the slots are refreshed and the panel keeps its opacity.
    if (startPos) {
        Tweens::KillTarget(ObjectKey(*display));
        fade(1, 0.5f);
    }
    GameObject* keys = display->gameObject().FindChild("keys");
    Image* last = nullptr;
    if (keys) {
        for (size_t i = 0; i < keys->childCount(); ++i) {
            Image* slot = keys->child(i)->GetComponent<Image>();
            if (!slot)
                continue;
            // With a value of 2, slots 0 and 1 look held, later ones empty, and last ends up as
            // slot 1, the target of the flying key.
            const bool held = int(i) < value;
            ShowSprite(*slot, m_spriteKeys, m_colorKeys, held ? 0 : 1);
            if (held)
                last = slot;
        }
    }
    GameObject* keyTemp = display->gameObject().FindChild("key-temp");
    Position hud = startPos ? WorldToHud(*startPos) : std::nullopt;
    if (!last || !hud || !keyTemp)
        return;
    ShowSprite(*last, m_spriteKeys, m_colorKeys, 1); // until the flying key lands
    Transform& t = keyTemp->transform();
    t.SetPosition(*hud);
    const Vec3 start = t.localPosition();
    // Converted into the space of the flying key's parent, because the path below is local to that
    // parent.
    const Vec3 end = keyTemp->parent()->transform().InverseTransformPoint(last->transform().position());
    keyTemp->SetActive(true);
    t.SetLocalScale({0, 0, 0});
    TransformTweens::Kill(t);
    Ref<Image> lastRef = last;
    Ref<GameObject> tempRef = keyTemp;
    Ref<GamePlayScene> self = this;
    Tweens::Sequence()
        .Append(TransformTweens::Scale(t, 1, 0.1f))
        .Append(
            TransformTweens::LocalPath(t, {start, start + Vec3(float(direction) * 100, 100, 0), end}, 0.8f)
                .SetEase(Ease::InCubic))
        .AppendCallback([self, lastRef, tempRef, fade] {
            // The landing fills the slot, then a second sequence doubles the flying key's size
            // while it fades, and finally the panel's own fade-out is scheduled.
            GamePlayScene* scene = self.Get();
            if (Image* l = lastRef.Get(); l && scene)
                scene->ShowSprite(*l, scene->m_spriteKeys, scene->m_colorKeys, 0);
            GameObject* temp = tempRef.Get();
            if (!temp)
                return;
            Image* image = temp->GetComponent<Image>();
            Ref<Image> imageRef = image;
            Tweens::Sequence()
                .Append(TransformTweens::Scale(temp->transform(), Vec3(2, 2, 1), 0.5f))
                .Join(Tweens::To([imageRef] { return imageRef ? imageRef->color.a : 0.f; },
                                 [imageRef](float a) {
                                     if (Image* i = imageRef.Get())
                                         SetAlpha(*i, a);
                                 },
                                 0.f, 0.5f))
                .AppendCallback([tempRef, imageRef] {
                    if (GameObject* g = tempRef.Get())
                        g->SetActive(false);
                    // The same key object is used for the next pickup, and nothing at the start of
                    // a flight resets its opacity, so it has to be restored here.
                    if (Image* i = imageRef.Get())
                        SetAlpha(*i, 1);
                })
                .SetTarget(ObjectKey(*temp));
            // The panel stays for five more seconds. Another key picked up in that time kills this
            // waiting fade and starts its own.
            fade(0, 0.5f).SetDelay(5);
        })
        .SetTarget(ObjectKey(*keyTemp));
}

// Runs when an animation of the key effect completes: the effect is hidden and the plain icon
// takes its place if a key is held.
void GamePlayScene::ActiveKey(TrackEntry&) {
    if (SkeletonGraphic* effect = m_effectKey.Get())
        effect->gameObject().SetActive(false);
    if (Transform* key = m_keyTarget.Get())
        key->gameObject().SetActive(m_keyQuantity > 0);
    if (Text* text = m_textKey.Get()) {
        // A single key needs no number; from two on the text shows, for example, X2.
        text->gameObject().SetActive(m_keyQuantity > 1);
        text->text = "X" + std::to_string(m_keyQuantity);
    }
}

void GamePlayScene::SlideBossBar(bool in, float delay) {
    Slider* bar = m_bossPoint.Get();
    GameObject* container = bar ? bar->gameObject().parent() : nullptr;
    RectTransform* rt = container ? container->GetComponent<RectTransform>() : nullptr;
    if (!rt)
        return;
    // Entry and exit move the same container, so the earlier slide is stopped before a new one
    // starts; otherwise both would set its height.
    m_bossBarTween.Kill();
    Ref<RectTransform> rect = rt;
    // Entering starts from the hidden height wherever the bar was, while leaving starts from its
    // present height, so an interrupted entry turns round without a jump.
    if (in)
        rt->SetAnchoredPosition({0, BOSS_BAR_HIDDEN_Y});
    m_bossBarTween = Tweens::To([rect] { return rect ? rect->anchoredPosition().y : 0.f; },
                                [rect](float y) {
                                    if (RectTransform* r = rect.Get())
                                        r->SetAnchoredPosition({r->anchoredPosition().x, y});
                                },
                                in ? 0.f : BOSS_BAR_HIDDEN_Y, 0.5f)
                         .SetDelay(delay)
                         .SetTarget(ObjectKey(*rt));
}

void GamePlayScene::OnBossAppear() {
    if (const GameInfo* info = MainModel::gameInfo.get()) {
        const ConfigLoader* config = ConfigLoader::Instance();
        // The view's own boss track is passed along with the world, level and mode, and is played
        // directly when there is no configuration.
        PlayMusic(config ? config->GetBossMusicByMode(info->world, info->level, m_musicBoss, info->playMode)
                         : m_musicBoss);
    }
    SlideBossBar(true, 0);
}

void GamePlayScene::OnUpdateBossHealth(int max, int hp) {
    // All bosses of the level share one bar. A boss that is gone counts 0 of its last known maximum; a level
    // whose bosses were not found shows what the boss reported.
    int current = 0;
    int maximum = 0;
    if (m_bosses.empty()) {
        current = hp;
        maximum = max;
    } else {
        // Adds up the bosses before dividing. Two bosses of 100 each, one gone and the other at
        // 50, give 50 of 200, so the bar moves to 0.25.
        for (size_t i = 0; i < m_bosses.size(); ++i) {
            const BossHealth& boss = m_bosses[i];
            if (boss.boss && boss.maxHP && boss.currentHP) {
                // Refreshed while the boss can still be asked, so that a maximum changed during
                // the fight is the one remembered after it is gone.
                m_bossLastMax[i] = int(boss.maxHP());
                current += int(boss.currentHP());
            }
            maximum += m_bossLastMax[i];
        }
    }
    // Judged on the sum, so with several bosses the fight is over only when none of them
    // contributes health any more.
    const bool beaten = current <= 0;
    const float target = maximum > 0 ? std::clamp(float(current) / float(maximum), 0.f, 1.f) : 0.f;
    if (Slider* bar = m_bossPoint.Get()) {
        Ref<Slider> barRef = bar;
        Ref<GamePlayScene> self = this;
        // Stops the previous change of the bar's value. The slide of SlideBossBar is tagged with
        // the container's key instead, so it is not cut off by a health report.
        Tweens::KillTarget(ObjectKey(*bar));
        // Runs on unscaled time, so the bar keeps moving while game time is slowed or stopped. On
        // completion a beaten boss's bar slides out after another half second.
        Tweens::To([barRef] { return barRef ? barRef->value() : 0.f; },
                   [barRef](float v) {
                       if (Slider* s = barRef.Get())
                           s->SetValue(v);
                   },
                   target, 0.5f)
            .SetUpdate(UpdateMode::Unscaled)
            .SetTarget(ObjectKey(*bar))
            .OnComplete([self, beaten] {
                if (GamePlayScene* scene = self.Get(); scene && beaten)
                    scene->SlideBossBar(false, 0.5f);
            });
    }
    const Image* target_ = m_bossTarget.Get();
    if (beaten && target_ && !target_->sprite.empty() && m_winMusicPlays == 0) {
        ++m_winMusicPlays; // every later report of the fallen boss leaves the music alone
        if (!m_musicWinBoss.empty())
            m_musicBossObj = SoundManager::PlaySound(AssetName(m_musicWinBoss), false, true);
        // Started even when there is no victory clip, so the normal track returns in both cases.
        StartCoroutine(DelayPlayNormalMusic());
    }
}

Routine GamePlayScene::DelayPlayNormalMusic() {
    // The wait is a fixed time and does not follow the length of the victory clip; a longer or
    // shorter clip needs this number adjusted.
    co_await Seconds(4.5);
    PlayMusic(m_musicNormal);
}

void GamePlayScene::OnShowDamage(const std::shared_ptr<DamageDealerInfo>& info, const Ref<GameObject>& hit) {
    GameObject* target = hit.Get();
    if (!info || !target)
        return;
    // A child named center marks where the number appears; without one the object's own position
    // is used. Either way it starts one unit higher.
    GameObject* centre = target->FindChild("center");
    const Vec3 at =
        (centre ? centre->transform().position() : target->transform().position()) + Vec3(0, 1, 0);
    Color colour = Color::White();
    float scale = 1;
    if (info->critical) {
        colour = Color(1, 0, 0);
        scale = 1.5f;
    }
    // Lightning is recognised by its damage amount. The test comes after the critical one, so its
    // cyan replaces the red while a critical hit keeps the scale of 1.5.
    if (MainModel::lightningInfo && info->damage == MainModel::lightningInfo->lightningDamage)
        colour = Color(0, 1, 1);
    DamageNumber::Spawn(at, info->damage, colour, scale, &target->transform());
}

void GamePlayScene::OnUpdateCoin(int value, Position objAdsPos) {
    // Only the first rain of a level view shows; the pickup credits its coins either way.
    if (m_coinRainStarted)
        return;
    Position hud = objAdsPos ? WorldToHud(*objAdsPos) : std::nullopt;
    if (!hud || !AvatarSibling("item-coin"))
        return;
    // Set only once the rain can really start, so a pickup without a usable position or icon does
    // not use up the single showing.
    m_coinRainStarted = true;
    StartCoroutine(CreateCoins(value, *hud));
}

Routine GamePlayScene::CreateCoins(int value, Vec3 coinStartPos) {
    if (GameObject* sound = m_soundRainCoin.Get())
        Destroy(sound);
    m_soundRainCoin =
        m_audioRainCoin.empty() ? nullptr : SoundManager::PlaySound(AssetName(m_audioRainCoin), true, false);
    m_coins.clear();
    // The coins are a picture of the reward, not a count of it: 4 coins show 4 icons, 25 show 10.
    const int count = std::min(value, MAX_RAIN_COINS);
    GameObject* coinImage = AvatarSibling("item-coin");
    GameObject* parent = coinImage ? coinImage->parent() : nullptr;
    if (!coinImage || count <= 0)
        co_return;
    const RectTransform* holder = m_coinCompleteHolder.Get();
    // Coins scatter by up to half the holder's size in each direction. Without a holder the range
    // is zero and they stay at the pickup point.
    const Vec2 half = holder ? holder->size() * 0.5f : Vec2();
    // Shared by the callbacks of all coins, because the coins land one by one while this routine
    // is still creating others.
    auto landed = std::make_shared<int>(0);
    for (int i = 0; i < count; ++i) {
        InstantiateOptions options;
        options.parent = parent;
        GameObject* coin = Instantiate(*coinImage, options);
        coin->transform().SetPosition(coinStartPos);
        coin->SetActive(true);
        coin->transform().SetLocalScale({0.5f, 0.5f, 1});
        m_coins.push_back(coin);
        const Vec3 scatter = coin->transform().localPosition() + Vec3(Random::RangeFloat(-half.x, half.x),
                                                                      Random::RangeFloat(-half.y, half.y), 0);
        Ref<GamePlayScene> self = this;
        TransformTweens::LocalMove(coin->transform(), scatter, 0.1f).OnComplete([self, landed, count] {
            GamePlayScene* scene = self.Get();
            // Only the last landing goes on: of 10 coins, nine return here and the tenth starts
            // the collection. As the count cannot be reached before the last coin exists, m_coins
            // is complete by then.
            if (!scene || ++*landed != count)
                return;
            if (GameObject* sound = scene->m_soundRainCoin.Get())
                Destroy(sound);
            scene->StartCoroutine(scene->CoinMoveFinish());
        });
        co_await Seconds(0.05);
    }
}

Routine GamePlayScene::CoinMoveFinish() {
    // Works on a copy, because the routine pauses between coins and m_coins must not change under
    // the loop meanwhile.
    const std::vector<Ref<GameObject>> coins = m_coins;
    for (const Ref<GameObject>& coinRef : coins) {
        GameObject* coin = coinRef.Get();
        const Image* avatar = m_avatar.Get();
        if (coin && avatar) {
            const Vec3 from = coin->transform().position();
            const AssetRef clip = m_audioCollectCoin;
            // Unlike the scatter, this path is in world space, since it ends at the avatar's world
            // position. The middle point lies one unit left and one up from the start.
            TransformTweens::Path(coin->transform(),
                                  {from, from + Vec3(-1, 1, 0), avatar->transform().position()}, 0.8f)
                .SetEase(Ease::InCubic)
                .OnComplete([coinRef, clip] {
                    GameObject* c = coinRef.Get();
                    if (!c)
                        return;
                    if (!clip.empty())
                        SoundManager::PlaySound(AssetName(clip), false, false);
                    // Held as a Ref because the fade outlasts this callback. The coin grows to
                    // scale 3 while fading and is destroyed afterwards.
                    Ref<Image> image = c->GetComponent<Image>();
                    Tweens::Sequence()
                        .Append(TransformTweens::Scale(c->transform(), Vec3(3, 3, 1), 0.5f))
                        .Join(Tweens::To([image] { return image ? image->color.a : 0.f; },
                                         [image](float a) {
                                             if (Image* i = image.Get())
                                                 SetAlpha(*i, a);
                                         },
                                         0.f, 0.5f))
                        .AppendCallback([coinRef] {
                            if (GameObject* g = coinRef.Get())
                                Destroy(g);
                        })
                        .SetTarget(ObjectKey(*c));
                });
        }
        // Staggers the departures: with 10 coins the last leaves about 0.9 seconds after the first
        // and arrives 0.8 seconds later.
        co_await Seconds(0.1);
    }
}

void GamePlayScene::OnBuffHeart(Vec2 savePoint) {
    // The heart starts from where the avatar is now, before the one-second wait in BuffHeart, and
    // flies the other way from a pickup: from the avatar to the save point.
    const Image* avatar = m_avatar.Get();
    StartCoroutine(BuffHeart(savePoint, avatar ? avatar->transform().position() : Vec3()));
}

Routine GamePlayScene::BuffHeart(Vec2 savePoint, Vec3 startPoint) {
    // The icon and the save point's screen position are looked up after this wait, so the flight
    // aims at where the camera shows the point by then.
    co_await Seconds(1);
    GameObject* heart = AvatarSibling("item-heart");
    Image* image = heart ? heart->GetComponent<Image>() : nullptr;
    Position hud = WorldToHud(Vec3(savePoint, 0));
    if (!image || !hud) {
        // Nothing to fly: the hero still comes back when the flight would have landed.
        co_await Seconds(1.3);
        // The 1.3 seconds equal the flight's 0.5 of growing plus 0.8 of moving, so the revival
        // comes 2.3 seconds after the request on both paths. The total is read afterwards, so the
        // text shows its value after DoRevival.
        GameController::DoRevival();
        if (Text* text = m_textHeart.Get())
            text->text = std::to_string(MainModel::totalHeart);
        co_return;
    }
    Transform& t = heart->transform();
    TransformTweens::Kill(t);
    // Converted once into the space of the heart's parent; camera movement during the flight does
    // not shift the target.
    const Vec3 target = heart->parent()->transform().InverseTransformPoint(*hud);
    t.SetPosition({startPoint.x, startPoint.y, 0});
    t.SetLocalScale({0, 0, 0});
    heart->SetActive(true);
    // The icon fades in here, unlike in a pickup, so it has to start transparent.
    SetAlpha(*image, 0);
    Ref<Image> imageRef = image;
    Ref<GamePlayScene> self = this;
    Tweens::Sequence()
        .Append(TransformTweens::Scale(t, 1, 0.5f))
        .Join(Tweens::To([imageRef] { return imageRef ? imageRef->color.a : 0.f; },
                         [imageRef](float a) {
                             if (Image* i = imageRef.Get())
                                 SetAlpha(*i, a);
                         },
                         1.f, 0.5f))
        .Append(TransformTweens::LocalMove(t, target, 0.8f).SetEase(Ease::InCubic))
        .AppendCallback([imageRef, self] {
            if (Image* i = imageRef.Get())
                i->gameObject().SetActive(false);
            // Outside the check on the view: the hero's return must not depend on whether the
            // display still exists. Removing or shortening this sequence also moves the moment of
            // revival.
            GameController::DoRevival();
            if (GamePlayScene* scene = self.Get())
                if (Text* text = scene->m_textHeart.Get())
                    text->text = std::to_string(MainModel::totalHeart);
        })
        .SetTarget(ObjectKey(*heart));
}

void GamePlayScene::OnChangeSkin(const std::string& skin) {
    Image* avatar = m_avatar.Get();
    const ConfigLoader* config = ConfigLoader::Instance();
    if (!avatar || !config)
        return;
    // A skin without a configured avatar keeps the previous picture.
    if (const AssetRef* sprite = config->config.GetPlayerAvatar(skin))
        avatar->sprite = *sprite;
    avatar->SetNativeSize();
}

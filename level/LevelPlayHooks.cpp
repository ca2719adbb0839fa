/*
 * Lets level code call services and other parts of the game without depending on them. Each hook
 * is a static std::function slot paired with a wrapper: the owner of a feature fills the slot,
 * callers use the wrapper, and an empty slot yields a harmless default such as no action, an empty
 * result or a log line. Slots hold one function each, so a later installation replaces the earlier
 * one instead of joining it.
 */
#include "level/LevelPlayHooks.h"

#include "platform/log/Log.h"

using platform::Subscription;

// Slots start empty and can be filled in any order, as the wrappers look at them anew on each
// call.
std::function<void()> HeroHooks::init;
std::function<void(bool, bool)> HeroHooks::updatePlayerImmunity;
std::function<void(int)> HeroHooks::updatePlayerHp;
std::function<Subscription(HeroHooks::HpHandler)> HeroHooks::subscribePlayerHp;
std::function<void()> HeroHooks::killPlayer;
std::function<std::vector<Subscription>(std::function<void()>)> InputHooks::subscribeMoveInput;
std::function<Subscription(CutsceneHooks::TransitionHandler)> CutsceneHooks::subscribeTransition;
std::function<Subscription(std::function<void()>)> CutsceneHooks::subscribeFinish;
std::function<Subscription(std::function<void(bool)>)> CutsceneHooks::subscribeActivateFastForward;
std::function<void()> CutsceneHooks::nextCutSceneAction;
std::function<void(platform::GameObject&)> QuestHooks::bindQuestList;
std::function<void()> LevelObjectHooks::resetFollowables;
std::function<std::vector<BossHealth>()> BossHooks::findBosses;
std::function<bool()> PopupHooks::hasDailyReward;
std::function<void()> LevelServiceHooks::loadInterstitial;
std::function<void(int, int)> LevelServiceHooks::startLevel;
std::function<void(int, int)> LevelServiceHooks::completeLevel;
std::function<void(int, int)> LevelServiceHooks::failLevel;
std::function<void(int, int)> LevelServiceHooks::skipLevelInGame;
std::function<void(int)> LevelServiceHooks::completeBossLevel;
std::function<void(int, int)> LevelServiceHooks::cutsceneBoardSave;
std::function<void(const std::string&)> LevelServiceHooks::watchAdsDoCutScene;

void HeroHooks::Init() {
    // The test is needed because calling an empty std::function throws std::bad_function_call. The
    // other wrappers guard their slots for the same reason.
    if (init)
        init();
}
void HeroHooks::UpdatePlayerImmunity(bool active, bool fromHit) {
    if (updatePlayerImmunity)
        updatePlayerImmunity(active, fromHit);
}
void HeroHooks::UpdatePlayerHp(int value) {
    if (updatePlayerHp)
        updatePlayerHp(value);
}
Subscription HeroHooks::SubscribePlayerHp(HpHandler handler) {
    // Without a provider the handler is discarded and the caller gets a default Subscription to
    // store as usual. Installing a provider later does not connect it; the caller has to subscribe
    // again.
    return subscribePlayerHp ? subscribePlayerHp(std::move(handler)) : Subscription{};
}
// LevelBorders calls this once per fall. With the slot empty the hero simply keeps falling, since
// nothing here changes its health.
void HeroHooks::KillPlayer() {
    if (killPlayer)
        killPlayer();
}

std::vector<Subscription> InputHooks::SubscribeMoveInput(std::function<void()> handler) {
    // An empty list means no input source is installed. The provider set by the level's input
    // registration returns three tokens: left, right and jump.
    if (!subscribeMoveInput)
        return {};
    return subscribeMoveInput(std::move(handler));
}

// The three cutscene subscriptions behave alike: the handler is moved into the provider, or
// dropped when there is none.
Subscription CutsceneHooks::SubscribeTransition(TransitionHandler handler) {
    return subscribeTransition ? subscribeTransition(std::move(handler)) : Subscription{};
}
Subscription CutsceneHooks::SubscribeFinish(std::function<void()> handler) {
    return subscribeFinish ? subscribeFinish(std::move(handler)) : Subscription{};
}
Subscription CutsceneHooks::SubscribeActivateFastForward(std::function<void(bool)> handler) {
    return subscribeActivateFastForward ? subscribeActivateFastForward(std::move(handler)) : Subscription{};
}
void CutsceneHooks::NextCutSceneAction() {
    if (nextCutSceneAction)
        nextCutSceneAction();
}

void QuestHooks::BindQuestList(platform::GameObject& levelView) {
    // The installed binder searches the given view for a quest list view, so this can be called
    // for a level that has none.
    if (bindQuestList)
        bindQuestList(levelView);
}

void LevelObjectHooks::ResetFollowables() {
    if (resetFollowables)
        resetFollowables();
}

std::vector<BossHealth> BossHooks::FindBosses() {
    // Having no provider looks the same to callers as having no bosses, so they can loop over the
    // result without a check.
    return findBosses ? findBosses() : std::vector<BossHealth>{};
}

bool PopupHooks::HasDailyReward() {
    // The && stops at an empty slot, so an absent provider reads as no reward.
    return hasDailyReward && hasDailyReward();
}

void LevelServiceHooks::LoadInterstitial() {
    if (loadInterstitial)
        loadInterstitial();
}
void LevelServiceHooks::StartLevel(int level, int world) {
    // Without a service the event goes to the log, which keeps a run traceable. Level comes before
    // world: level 3 of world 2 is logged as 3/2. The complete, fail and skip wrappers use the
    // same order.
    if (startLevel)
        startLevel(level, world);
    else
        platform::Log::Info("analytics", "level start {0}/{1} (no analytics service)", level, world);
}
void LevelServiceHooks::CompleteLevel(int level, int world) {
    if (completeLevel)
        completeLevel(level, world);
    else
        platform::Log::Info("analytics", "level complete {0}/{1} (no analytics service)", level, world);
}
void LevelServiceHooks::FailLevel(int level, int world) {
    if (failLevel)
        failLevel(level, world);
    else
        platform::Log::Info("analytics", "level fail {0}/{1} (no analytics service)", level, world);
}
void LevelServiceHooks::SkipLevelInGame(int level, int world) {
    if (skipLevelInGame)
        skipLevelInGame(level, world);
    else
        platform::Log::Info("analytics", "level skip {0}/{1} (no analytics service)", level, world);
}
// Takes no world, unlike the other level events, so its log line has a single number.
void LevelServiceHooks::CompleteBossLevel(int level) {
    if (completeBossLevel)
        completeBossLevel(level);
    else
        platform::Log::Info("analytics", "boss level complete {0} (no analytics service)", level);
}
// This call and WatchAdsDoCutScene leave no log line when their slot is empty, unlike the level
// events above.
void LevelServiceHooks::CutsceneBoardSave(int level, int world) {
    if (cutsceneBoardSave)
        cutsceneBoardSave(level, world);
}
void LevelServiceHooks::WatchAdsDoCutScene(const std::string& level) {
    if (watchAdsDoCutScene)
        watchAdsDoCutScene(level);
}

namespace {
// Initializing this constant registers the reset before the game runs. The list is kept by hand,
// so a new slot needs its own line here.
const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        // Assigning nullptr also destroys the stored callable and what it captured. A slot emptied
        // this way falls back to its wrapper's default until its owner installs it again.
        HeroHooks::init = nullptr;
        HeroHooks::updatePlayerImmunity = nullptr;
        HeroHooks::updatePlayerHp = nullptr;
        HeroHooks::subscribePlayerHp = nullptr;
        InputHooks::subscribeMoveInput = nullptr;
        CutsceneHooks::subscribeTransition = nullptr;
        CutsceneHooks::subscribeFinish = nullptr;
        CutsceneHooks::subscribeActivateFastForward = nullptr;
        CutsceneHooks::nextCutSceneAction = nullptr;
        QuestHooks::bindQuestList = nullptr;
        LevelObjectHooks::resetFollowables = nullptr;
        BossHooks::findBosses = nullptr;
        PopupHooks::hasDailyReward = nullptr;
        LevelServiceHooks::loadInterstitial = nullptr;
        LevelServiceHooks::startLevel = nullptr;
        LevelServiceHooks::completeLevel = nullptr;
        LevelServiceHooks::failLevel = nullptr;
        LevelServiceHooks::skipLevelInGame = nullptr;
        LevelServiceHooks::completeBossLevel = nullptr;
        LevelServiceHooks::cutsceneBoardSave = nullptr;
        LevelServiceHooks::watchAdsDoCutScene = nullptr;
    });
    return true;
}();
} // namespace

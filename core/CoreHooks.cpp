/*
 * Forwards core calls to whichever std::function a higher subsystem has installed, and otherwise
 * takes a fallback chosen per call. The hooks are process-wide statics that start out empty, so
 * the wrappers test a hook before calling it, since invoking an empty std::function throws. A
 * callback registered with Statics empties them all again.
 */
#include "core/CoreHooks.h"

#include "core/GameConstant.h"
#include "core/MainController.h"
#include "platform/log/Log.h"

using platform::Log;
using platform::LogLevel;

std::function<void(const std::string&, AdsHooks::Action)> AdsHooks::showInterstitial;
std::function<void(const std::string&, AdsHooks::Action)> AdsHooks::showVideoReward;
std::function<bool()> AdsHooks::isVideoShowing;
std::function<void(const std::string&)> TrackingHooks::impression;
std::function<void(int, int)> TrackingHooks::skipLevelHome;
std::function<void(const std::string&)> TrackingHooks::unlockSkin;
std::function<void()> TrackingHooks::loadingStart;
std::function<void()> TrackingHooks::loadingEnd;
std::function<void(const std::string&)> TrackingHooks::ingameAction;
std::function<void(const std::string&)> LevelHooks::changeSkin;
std::function<void(InputTutorialType, InputTutorialTarget, bool)> LevelHooks::activateInputTutorial;
std::function<platform::Subscription(LevelHooks::MonsterDeadHandler)> LevelHooks::subscribeMonsterDead;

void AdsHooks::ShowInterstitial(const std::string& placement, Action action) {
    if (showInterstitial) {
        showInterstitial(placement, std::move(action));
        return;
    }
    Log::Once("core.no-ads", LogLevel::Info, "ads", "No advertising service; interstitials are skipped");
    // The caller's flow continues from this action, so it has to run even without an advert; a
    // null action is accepted.
    if (action)
        action();
}

void AdsHooks::ShowVideoReward(const std::string& placement, Action onReward) {
    if (showVideoReward) {
        showVideoReward(placement, std::move(onReward));
        return;
    }
    // onReward is dropped here, so a caller must not wait for it to learn that no video was shown.
    MainController::ShowNotice(GameConstant::MESSAGE_NO_ADS);
}

bool AdsHooks::IsVideoShowing() {
    // The left operand tests that the hook is installed; only then does the right one call it.
    return isVideoShowing && isVideoShowing();
}

void TrackingHooks::Impression(const std::string& name) {
    if (impression)
        impression(name);
}
// Level comes before world here, and both are ints, so swapped arguments would compile unnoticed.
void TrackingHooks::SkipLevelHome(int level, int world) {
    if (skipLevelHome)
        skipLevelHome(level, world);
}
void TrackingHooks::UnlockSkin(const std::string& skin) {
    if (unlockSkin)
        unlockSkin(skin);
}

void TrackingHooks::LoadingStart() {
    if (loadingStart) loadingStart();
    else platform::Log::Info("analytics", "LOADING_START (no analytics service)");
}
void TrackingHooks::LoadingEnd() {
    if (loadingEnd) loadingEnd();
    else platform::Log::Info("analytics", "LOADING_FINISH (no analytics service)");
}
void TrackingHooks::IngameAction(const std::string& action) {
    if (ingameAction) ingameAction(action);
    else platform::Log::Info("analytics", "INGAME_ACTION {0} (no analytics service)", action);
}

void LevelHooks::ChangeSkin(const std::string& skin) {
    if (changeSkin)
        changeSkin(skin);
}
void LevelHooks::ActivateInputTutorial(InputTutorialType type, InputTutorialTarget target, bool active) {
    if (activateInputTutorial)
        activateInputTutorial(type, target, active);
}
platform::Subscription LevelHooks::SubscribeMonsterDead(MonsterDeadHandler handler) {
    // The handler is discarded, not queued: a subscriber that comes before the hook is installed
    // hears nothing until it subscribes again.
    if (!subscribeMonsterDead)
        return {};
    return subscribeMonsterDead(std::move(handler));
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation
// without anyone calling it. The reset also releases whatever the installed functions captured. A
// new hook needs its own line in this list, or it would keep its old target after a reset.
const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        AdsHooks::showInterstitial = nullptr;
        AdsHooks::showVideoReward = nullptr;
        AdsHooks::isVideoShowing = nullptr;
        TrackingHooks::impression = nullptr;
        TrackingHooks::skipLevelHome = nullptr;
        TrackingHooks::unlockSkin = nullptr;
        TrackingHooks::loadingStart = nullptr;
        TrackingHooks::loadingEnd = nullptr;
        TrackingHooks::ingameAction = nullptr;
        LevelHooks::changeSkin = nullptr;
        LevelHooks::activateInputTutorial = nullptr;
        LevelHooks::subscribeMonsterDead = nullptr;
    });
    return true;
}();
} // namespace

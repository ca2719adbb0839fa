#pragma once
// Calls the core makes into the subsystems built on top of it: advertising, analytics and the level rules.
// Those subsystems sit above the core, so the core cannot call their classes directly; each installs its
// entries here when it starts (the advertising manager, the analytics manager, the level hub). An entry
// that is not installed behaves exactly as the service being absent, never as a success: no interstitial
// is shown, no rewarded video is available, no analytics event is sent, no hero is re-skinned.
#include <functional>
#include <string>

#include "core/GameEnums.h"
#include "platform/event/Event.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

struct AdsHooks {
    using Action = std::function<void()>;
    // Shows an interstitial for the placement when the pacing rule allows and runs `action` when it closes
    // or fails to show, or at once when it is refused.
    static std::function<void(const std::string& placement, Action action)> showInterstitial;
    // Runs `onReward` only after a rewarded video was watched to its reward; when none is available the
    // service shows the no-ads notice and never runs it.
    static std::function<void(const std::string& placement, Action onReward)> showVideoReward;
    // True while a rewarded video is on screen or its answer is still awaited.
    static std::function<bool()> isVideoShowing;

    // Not installed: `action` runs at once, as for a refused interstitial.
    static void ShowInterstitial(const std::string& placement, Action action);
    // Not installed: no video is available, so the no-ads notice shows and `onReward` never runs.
    static void ShowVideoReward(const std::string& placement, Action onReward);
    // Not installed: no video ever shows.
    static bool IsVideoShowing();
};

struct TrackingHooks {
    static std::function<void(const std::string& name)> impression;
    static std::function<void(int level, int world)> skipLevelHome;
    static std::function<void(const std::string& skin)> unlockSkin;
    static std::function<void()> loadingStart;
    static std::function<void()> loadingEnd;
    static std::function<void(const std::string& action)> ingameAction;

    // Each sends its analytics event when the analytics service is installed, and drops it otherwise.
    static void Impression(const std::string& name);
    static void SkipLevelHome(int level, int world);
    static void UnlockSkin(const std::string& skin);
    // The start-up events ("LOADING_START", "LOADING_FINISH", "INGAME_ACTION"); without the analytics service
    // they are only written to the log.
    static void LoadingStart();
    static void LoadingEnd();
    static void IngameAction(const std::string& action);
};

struct LevelHooks {
    using MonsterDeadHandler = std::function<void(const platform::Ref<platform::GameObject>& monster)>;
    // The level hub's ChangeSkin: re-skins the hero of the running level.
    static std::function<void(const std::string& skin)> changeSkin;
    // The level hub's ActivateInputTutorial.
    static std::function<void(InputTutorialType type, InputTutorialTarget target, bool active)>
        activateInputTutorial;
    // Adds a handler to the level hub's monster-dead event; the token removes it.
    static std::function<platform::Subscription(MonsterDeadHandler handler)> subscribeMonsterDead;

    // Not installed: there is no level whose hero or controls could change, so nothing happens.
    static void ChangeSkin(const std::string& skin);
    static void ActivateInputTutorial(InputTutorialType type, InputTutorialTarget target, bool active);
    // Not installed: an empty token.
    static platform::Subscription SubscribeMonsterDead(MonsterDeadHandler handler);
};

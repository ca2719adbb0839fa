#pragma once
// Calls the level view and the level rules make into the parts of a level built beside them: the hero's
// hit points, the controls, the cutscene hub, quests, level objects, bosses, the popups, and the level's
// advertising and analytics. Each part installs its entries when it starts. An entry that is not installed
// behaves exactly as the part being absent: no hero to heal, no input to hear, no boss to draw, no
// analytics event sent, no daily reward pending.
#include <functional>
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/scene/Object.h"

namespace platform {
class Component;
class GameObject;
} // namespace platform

// The hero's hit-point hub.
struct HeroHooks {
    using HpHandler = std::function<void(int last, int current)>;
    // Full hit points, immunity off (once per level start).
    static std::function<void()> init;
    static std::function<void(bool active, bool fromHit)> updatePlayerImmunity;
    // Adds a signed amount, clamped to [0, maximum].
    static std::function<void(int value)> updatePlayerHp;
    // Adds a handler to the hit-point event (before, after); the token removes it.
    static std::function<platform::Subscription(HpHandler handler)> subscribePlayerHp;
    // A fatal hit that immunity does not stop: the hero dies as from any other hit (the fall-off net).
    static std::function<void()> killPlayer;

    static void Init();
    static void UpdatePlayerImmunity(bool active, bool fromHit);
    static void UpdatePlayerHp(int value);
    static platform::Subscription SubscribePlayerHp(HpHandler handler);
    static void KillPlayer();
};

// The controls.
struct InputHooks {
    // Adds one handler to the left, right and jump actions; the tokens remove it.
    static std::function<std::vector<platform::Subscription>(std::function<void()> handler)>
        subscribeMoveInput;

    static std::vector<platform::Subscription> SubscribeMoveInput(std::function<void()> handler);
};

// The cutscene hub.
struct CutsceneHooks {
    using TransitionHandler = std::function<void(bool isFull, float duration, bool finish)>;
    static std::function<platform::Subscription(TransitionHandler handler)> subscribeTransition;
    static std::function<platform::Subscription(std::function<void()> handler)> subscribeFinish;
    static std::function<platform::Subscription(std::function<void(bool toActive)> handler)>
        subscribeActivateFastForward;
    // The overlay's answer: the sequencer moves on to its next action.
    static std::function<void()> nextCutSceneAction;

    static platform::Subscription SubscribeTransition(TransitionHandler handler);
    static platform::Subscription SubscribeFinish(std::function<void()> handler);
    static platform::Subscription SubscribeActivateFastForward(std::function<void(bool)> handler);
    static void NextCutSceneAction();
};

// Quests of the level.
struct QuestHooks {
    // Finds the level's quest list and binds the level view's quest list view to it.
    static std::function<void(platform::GameObject& levelView)> bindQuestList;

    static void BindQuestList(platform::GameObject& levelView);
};

// Level objects.
struct LevelObjectHooks {
    // The count of trailing pickups (door keys) collected in this level back to 0.
    static std::function<void()> resetFollowables;

    static void ResetFollowables();
};

// Bosses: what the HUD's boss bar reads of each boss of a boss level.
struct BossHealth {
    platform::Ref<platform::Component> boss; // empty once the boss is gone
    std::function<float()> maxHP;
    std::function<float()> currentHP;
};
struct BossHooks {
    static std::function<std::vector<BossHealth>()> findBosses;

    static std::vector<BossHealth> FindBosses();
};

// The popups of the home view.
struct PopupHooks {
    // True while a daily reward can still be claimed today.
    static std::function<bool()> hasDailyReward;

    static bool HasDailyReward();
};

// The level's advertising and analytics.
struct LevelServiceHooks {
    static std::function<void()> loadInterstitial;
    static std::function<void(int level, int world)> startLevel;
    static std::function<void(int level, int world)> completeLevel;
    static std::function<void(int level, int world)> failLevel;
    static std::function<void(int level, int world)> skipLevelInGame;
    static std::function<void(int level)> completeBossLevel;
    // A cutscene board's OK switched on its tracks; a rewarded video on a board was watched.
    static std::function<void(int level, int world)> cutsceneBoardSave;
    static std::function<void(const std::string& level)> watchAdsDoCutScene;

    static void LoadInterstitial();
    static void StartLevel(int level, int world);
    static void CompleteLevel(int level, int world);
    static void FailLevel(int level, int world);
    static void SkipLevelInGame(int level, int world);
    static void CompleteBossLevel(int level);
    static void CutsceneBoardSave(int level, int world);
    static void WatchAdsDoCutScene(const std::string& level);
};

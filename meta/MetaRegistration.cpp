/*
 * Two start-up steps make the menus known to the platform: one ties component classes to the names
 * templates use, the other installs functions that describe popups, idle chest and home view as
 * JSON. Those functions hold no pointers to scene objects; they look them up at each call, so they
 * can be installed before any scene exists and stay valid when scenes change. An absent object is
 * reported as JSON null.
 */
#include "meta/MetaRegistration.h"

#include <algorithm>

#include "level/LevelPlayHooks.h"
#include "meta/BonusCoinUI.h"
#include "meta/BonusRewardUI.h"
#include "meta/CheckpointReward.h"
#include "meta/CircleLoading.h"
#include "meta/CurrencyBarUI.h"
#include "meta/DailyMissionUI.h"
#include "meta/FadeAllChildren.h"
#include "meta/IdleChestManager.h"
#include "meta/IngamePopupDailyMission.h"
#include "meta/HeartItemUI.h"
#include "meta/InternetUI.h"
#include "meta/ItemWin.h"
#include "meta/MainScene.h"
#include "meta/MenuFocus.h"
#include "meta/MessageUI.h"
#include "meta/ModeIntroduction.h"
#include "meta/PanelBoostItems.h"
#include "meta/PanelPause.h"
#include "meta/PanelReviveRedBlue.h"
#include "meta/PanelReviveStick.h"
#include "meta/PopupBase.h"
#include "meta/PopupCheckpoint.h"
#include "meta/PopupDailyMissions.h"
#include "meta/PopupLevelComplete.h"
#include "meta/PopupBossCollection.h"
#include "meta/PopupCollectSkillEffect.h"
#include "meta/PopupDailyReward.h"
#include "meta/PopupLevelSelect.h"
#include "meta/PopupManager.h"
#include "meta/PopupShopHeart.h"
#include "meta/PopupShopIngame.h"
#include "meta/PopupSkinComboSelection.h"
#include "meta/PopupSpin.h"
#include "meta/PopupUnlockSkin.h"
#include "meta/PopupUpdate.h"
#include "meta/PopupWin.h"
#include "meta/PopupUpgrade.h"
#include "meta/PopupWatchAds.h"
#include "meta/ShopIngameItem.h"
#include "meta/UpgradeItem.h"
#include "platform/app/Runner.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

// The strings are lookup keys for template data, so renaming a class must leave its string alone
// unless the templates change with it. A new component needs both its include and an entry here
// before a template can name it.
void RegisterMetaComponents() {
    ComponentRegistry::Add<MessageUI>("MessageUI");
    ComponentRegistry::Add<MenuFocus>("MenuFocus");
    ComponentRegistry::Add<PopupManager>("PopupManager");
    ComponentRegistry::Add<PopupBase>("PopupBase");
    ComponentRegistry::Add<PopupUpdate>("PopupUpdate");
    ComponentRegistry::Add<PopupShopIngame, PopupBase>("PopupShopIngame");
    ComponentRegistry::Add<ShopIngameItem>("ShopIngameItem");
    ComponentRegistry::Add<MainScene>("MainScene");
    ComponentRegistry::Add<CoinBarUI>("CoinBarUI");
    ComponentRegistry::Add<CrystalBarUI>("CrystalBarUI");
    ComponentRegistry::Add<BonusCoinUI>("BonusCoinUI");
    ComponentRegistry::Add<BonusRewardUI>("BonusRewardUI");
    ComponentRegistry::Add<CircleLoading>("CircleLoading");
    ComponentRegistry::Add<InternetUI>("InternetUI");
    ComponentRegistry::Add<ModeIntroduction>("ModeIntroduction");
    ComponentRegistry::Add<FadeAllChildren>("FadeAllChildren");
    ComponentRegistry::Add<PopupWin>("PopupWin");
    ComponentRegistry::Add<PopupLevelComplete>("PopupLevelComplete");
    ComponentRegistry::Add<ItemWin>("ItemWin");
    ComponentRegistry::Add<PanelPause>("PanelPause");
    ComponentRegistry::Add<PanelBoostItems>("PanelBoostItems");
    ComponentRegistry::Add<PanelReviveStick>("PanelReviveStick");
    ComponentRegistry::Add<PanelReviveRedBlue>("PanelReviveRedBlue");
    ComponentRegistry::Add<PopupCheckpoint>("PopupCheckpoint");
    ComponentRegistry::Add<CheckpointReward>("CheckpointReward");
    ComponentRegistry::Add<IdleChestManager>("IdleChestManager");
    ComponentRegistry::Add<PopupDailyMissions>("PopupDailyMissions");
    ComponentRegistry::Add<DailyMissionUI>("DailyMissionUI");
    ComponentRegistry::Add<IngamePopupDailyMission>("IngamePopupDailyMission");
    ComponentRegistry::Add<PopupDailyReward>("PopupDailyReward");
    ComponentRegistry::Add<PopupWatchAds>("PopupWatchAds");
    ComponentRegistry::Add<PopupShopHeart>("PopupShopHeart");
    ComponentRegistry::Add<HeartItemUI>("HeartItemUI");
    ComponentRegistry::Add<PopupLevelSelect>("PopupLevelSelect");
    ComponentRegistry::Add<PopupBossCollection>("PopupBossCollection");
    ComponentRegistry::Add<PopupSkinComboSelection>("PopupSkinComboSelection");
    ComponentRegistry::Add<PopupUpgrade>("PopupUpgrade");
    ComponentRegistry::Add<UpgradeItem>("UpgradeItem");
    ComponentRegistry::Add<PopupUnlockSkin>("PopupUnlockSkin");
    ComponentRegistry::Add<PopupSpin>("PopupSpin");
    ComponentRegistry::Add<PopupCollectSkillEffect>("PopupCollectSkillEffect");
    // The hook asks PopupDailyReward at each call, so its users get the current answer and not the
    // one that held at registration.
    PopupHooks::hasDailyReward = [] { return PopupDailyReward::hasDailyReward(); };
}

void RegisterMetaState() {
    // One function serves both the state summary and the trace, which keeps the two reports of the
    // popups identical in shape.
    auto popups = [] {
        PopupManager* hub = PopupManager::Instance();
        if (!hub)
            return nlohmann::json();
        // Both are made arrays explicitly because a default JSON value is null. A hub with nothing
        // open thus reports empty lists, which a reader can tell from the plain null of a missing
        // hub.
        nlohmann::json open = nlohmann::json::array(), queue = nlohmann::json::array();
        // Popup types are written as their enum numbers, so reordering PopupType changes the
        // meaning of these reports. The order of the hub's list is kept, and its last entry is the
        // popup that MenuFocus treats as the top one.
        for (PopupType t : hub->Open())
            open.push_back(int(t));
        for (const PopupData& d : hub->Queue())
            queue.push_back(int(d.pType));
        // A braced list of pairs that each begin with a string becomes a JSON object, not an array
        // of arrays.
        return nlohmann::json{{"open", open}, {"queue", queue}};
    };
    Runner::SetStateField("popups", popups);
    Runner::SetTraceField("popups", popups);
    Runner::SetStateField("idleChest", [] {
        IdleChestManager* chest = Scene::Get().FindObjectOfType<IdleChestManager>();
        // A chest that is present but inactive is reported like no chest at all.
        if (!chest || !chest->gameObject().activeInHierarchy())
            return nlohmann::json();
        // The time left is clamped at zero, so a chest 12.5 seconds overdue reports 0. Whether the
        // reward can be taken is read from the separate ready value, not deduced from that zero.
        return nlohmann::json{{"index", chest->currentChestIndex()},
                              {"remaining", std::max(0.0, chest->Remaining())},
                              {"ready", chest->HasChestReward()}};
    });
    Runner::SetStateField("home", [] {
        MainScene* home = Scene::Get().FindObjectOfType<MainScene>();
        if (!home)
            return nlohmann::json();
        // Starts as null and becomes an object with the first bar found. With just the coin bar in
        // the scene it holds coins and no crystals key; with neither bar it stays null.
        nlohmann::json counters;
        if (CoinBarUI* coins = Scene::Get().FindObjectOfType<CoinBarUI>())
            counters["coins"] = coins->shown();
        if (CrystalBarUI* crystals = Scene::Get().FindObjectOfType<CrystalBarUI>())
            counters["crystals"] = crystals->shown();
        // The stored day falls back to -1, which marks a key that has never been written and keeps
        // it apart from a stored 0.
        const nlohmann::json daily{
            {"claimable", PopupDailyReward::hasDailyReward()},
            {"lastDay", platform::Storage::Current().GetInt(PopupDailyReward::KEY_COUNT, -1)}};
        return nlohmann::json{{"ready", home->ready()}, {"counters", counters}, {"dailyReward", daily}};
    });
}

#include "meta/MetaRegistration.h"

#include "meta/BonusCoinUI.h"
#include "meta/BonusRewardUI.h"
#include "meta/CircleLoading.h"
#include "meta/CurrencyBarUI.h"
#include "meta/FadeAllChildren.h"
#include "meta/InternetUI.h"
#include "meta/MainScene.h"
#include "meta/MenuFocus.h"
#include "meta/MessageUI.h"
#include "meta/ModeIntroduction.h"
#include "meta/PopupBase.h"
#include "meta/PopupManager.h"
#include "meta/PopupShopIngame.h"
#include "meta/PopupUpdate.h"
#include "meta/ShopIngameItem.h"
#include "platform/app/Runner.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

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
}

void RegisterMetaState() {
    auto popups = [] {
        PopupManager* hub = PopupManager::Instance();
        if (!hub)
            return nlohmann::json();
        nlohmann::json open = nlohmann::json::array(), queue = nlohmann::json::array();
        for (PopupType t : hub->Open())
            open.push_back(int(t));
        for (const PopupData& d : hub->Queue())
            queue.push_back(int(d.pType));
        return nlohmann::json{{"open", open}, {"queue", queue}};
    };
    Runner::SetStateField("popups", popups);
    Runner::SetTraceField("popups", popups);
    Runner::SetStateField("home", [] {
        MainScene* home = Scene::Get().FindObjectOfType<MainScene>();
        if (!home)
            return nlohmann::json();
        nlohmann::json counters;
        if (CoinBarUI* coins = Scene::Get().FindObjectOfType<CoinBarUI>())
            counters["coins"] = coins->shown();
        if (CrystalBarUI* crystals = Scene::Get().FindObjectOfType<CrystalBarUI>())
            counters["crystals"] = crystals->shown();
        return nlohmann::json{{"ready", home->ready()}, {"counters", counters}};
    });
}

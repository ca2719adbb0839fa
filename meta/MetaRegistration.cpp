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
#include "meta/PopupUpdate.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

void RegisterMetaComponents() {
    ComponentRegistry::Add<MessageUI>("MessageUI");
    ComponentRegistry::Add<MenuFocus>("MenuFocus");
    ComponentRegistry::Add<PopupManager>("PopupManager");
    ComponentRegistry::Add<PopupBase>("PopupBase");
    ComponentRegistry::Add<PopupUpdate>("PopupUpdate");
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

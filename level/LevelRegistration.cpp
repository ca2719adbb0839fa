#include "level/LevelRegistration.h"

#include "level/BackKeyHandler.h"
#include "level/CoinEffect.h"
#include "level/CoinSingleEffect.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level/LevelBorders.h"
#include "level/LevelFinishTrigger.h"
#include "level/LevelManager.h"
#include "level/LevelProgressUI.h"
#include "level/MaskVController.h"
#include "level/SceneTransition.h"
#include "platform/template/ComponentRegistry.h"

void RegisterLevelComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Add<LevelManager>("LevelManager");
    ComponentRegistry::Add<GamePlayScene>("GamePlayScene");
    ComponentRegistry::Add<LevelProgressUI>("LevelProgressUI");
    ComponentRegistry::Add<CoinSingleEffect>("CoinSingleEffect");
    ComponentRegistry::Add<CoinEffect>("CoinEffect");
    ComponentRegistry::Add<SceneTransition>("SceneTransition");
    ComponentRegistry::Add<MaskVController>("MaskVController");
    ComponentRegistry::Add<LevelFinishTrigger>("LevelFinishTrigger");
    ComponentRegistry::Add<LevelBorders>("LevelBorders");
    ComponentRegistry::Add<BackKeyHandler>("BackKeyHandler");
    GameController::InstallHooks();
}

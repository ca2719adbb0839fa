/*
 * Makes the level's components known to the registry by name, then installs the hooks and state
 * fields that belong to no single component instance. It is one straight run of calls and keeps no
 * state of its own.
 */
#include "level/LevelRegistration.h"

#include "level/BackKeyHandler.h"
#include "level/CameraBlendController.h"
#include "level/ChangeBackgroundColor.h"
#include "level/CoinEffect.h"
#include "level/CoinSingleEffect.h"
#include "level/CutSceneBoardTrigger.h"
#include "level/CutSceneController.h"
#include "level/CutSceneSignalTargets.h"
#include "level/CutSceneUI.h"
#include "level/CutsceneFastForward.h"
#include "level/GameController.h"
#include "level/GamePlayScene.h"
#include "level/LevelBorders.h"
#include "level/LevelFinishTrigger.h"
#include "level/LevelManager.h"
#include "level/LevelProgressUI.h"
#include "level/MaskVController.h"
#include "level/ObjectActions.h"
#include "level/PlayerDummy.h"
#include "level/PlayerStickDummy.h"
#include "level/SceneTransition.h"
#include "platform/template/ComponentRegistry.h"

void RegisterLevelComponents() {
    using platform::ComponentRegistry;
    // Each type is added under a string spelled like its class. The compiler does not compare the
    // two, so renaming a class leaves its string as it was, and a new level component needs its
    // own line here.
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
    ComponentRegistry::Add<ObjectActions>("ObjectActions");
    ComponentRegistry::Add<CutSceneBoardTrigger>("CutSceneBoardTrigger");
    ComponentRegistry::Add<CutSceneUI>("CutSceneUI");
    ComponentRegistry::Add<CutsceneFastForward>("CutsceneFastForward");
    ComponentRegistry::Add<PlayerDummy>("PlayerDummy");
    ComponentRegistry::Add<PlayerStickDummy>("PlayerStickDummy");
    ComponentRegistry::Add<CameraBlendController>("CameraBlendController");
    ComponentRegistry::Add<ChangeBackgroundColor>("ChangeBackgroundColor");
    ComponentRegistry::Add<CutSceneRescue>("CutSceneRescue");
    ComponentRegistry::Add<CutSceneSkin>("CutSceneSkin");
    GameController::InstallHooks();
    CutSceneController::InstallHooks();
    // Installed once for the type, not once per sequencer: the "cutscene" field searches the scene
    // each time it is read, so it needs no component to exist yet.
    ObjectActions::InstallStateFields();
}

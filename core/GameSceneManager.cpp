/*
 * Swaps the home and level views under this object in answer to the open-scene event. A switch
 * runs as two routines: one removes the old view and builds the new one asynchronously, the other
 * waits until that view stands, sets the interface camera and runs the transition whose callback
 * announces the scene as ready. m_currentOp and m_currentScene carry over from one switch to the
 * next, so the next one knows what to take down.
 */
#include "core/GameSceneManager.h"

#include "core/ConfigLoader.h"
#include "core/CoreHooks.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SoundManager.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using namespace platform;

void GameSceneManager::Awake() {
    Listen(MainController::openSceneEvent, [this](SceneType t) { OnOpenScene(t); });
}

void GameSceneManager::Start() { MainController::OpenScene(RemoteConfig::forcePlayBegin ? SceneType::Game : SceneType::Home); }

void GameSceneManager::VisitFields(FieldVisitor& v) {
    v.Field("m_home", m_home);
    v.Field("m_game", m_game);
    v.Field("m_mainAudio", m_mainAudio);
    v.Field("m_uiCamera", m_uiCamera);
}

void GameSceneManager::OnOpenScene(SceneType sceneType) {
    // A switch still running is abandoned and starts over.
    StopAllCoroutines();
    StartCoroutine(IOpenScene(sceneType));
}

Routine GameSceneManager::IOpenScene(SceneType sceneType) {
    if (GameObject* listener = m_mainAudio.Get()) listener->SetActive(sceneType == SceneType::Home);
    SoundManager::StopMusic();
    // The operation is kept after a successful build too, so a finished view is also released
    // through TemplateAssets; Destroy serves only a view held without an operation.
    if (m_currentOp) TemplateAssets::ReleaseInstance(m_currentOp);
    else if (GameObject* current = m_currentScene.Get()) Destroy(current);
    // Both are cleared before the first wait. A switch restarted from here cannot release the same
    // view twice, and IWaitHome cannot mistake the old view for the new one.
    m_currentOp = nullptr;
    m_currentScene = nullptr;
    co_await EndOfFrame();

    bool game = sceneType == SceneType::Game;
    AssetRef* ref = game ? &m_game : &m_home;
    if (ref->empty()) {
        // Fall back to the other sub-scene rather than leave the player on a blank screen.
        AssetRef* other = game ? &m_home : &m_game;
        Log::Error("scene", "No template is set for the {0} view; opening the {1} view instead",
                   game ? "level" : "home", game ? "home" : "level");
        if (other->empty()) co_return;
        // The flag and the scene type change together with ref, so the waiter, the model and the
        // ready announcement all name the view that is really built.
        game = !game;
        sceneType = game ? SceneType::Game : SceneType::Home;
        ref = other;
    }
    if (game) StartCoroutine(IWaitGame(sceneType));
    else StartCoroutine(IWaitHome(sceneType));

    MainModel::currentSceneType = sceneType;
    auto op = TemplateAssets::InstantiateAsync(ref->address, &gameObject());
    m_currentOp = op;
    co_await Await(op);
    if (!op->Succeeded()) {
        Log::Error("scene", "The sub-scene '{0}' could not be built: {1}", ref->address, op->Error());
        co_return;
    }
    m_currentScene = op->instance;
}

Routine GameSceneManager::IWaitHome(SceneType sceneType) {
    co_await Until([this] { return bool(m_currentScene); });
    if (Camera* ui = m_uiCamera.Get()) ui->clearMode = CameraClearMode::SolidColor;
    co_await EndOfFrame();
    MainController::DoSceneTrasition(true, [sceneType] { MainController::SceneReady(sceneType); });
}

Routine GameSceneManager::IWaitGame(SceneType sceneType) {
    // The level view brings its own camera tagged as the main one (the interface camera is not it).
    co_await Until([] {
        GameObject* g = Scene::Get().FindWithTag(Camera::MAIN_CAMERA_TAG);
        return g && g->GetComponent<Camera>();
    });
    if (Camera* ui = m_uiCamera.Get()) ui->clearMode = CameraClearMode::None;
    co_await EndOfFrame();
    MainController::DoSceneTrasition(true, [sceneType] { MainController::SceneReady(sceneType); });
    auto info = MainModel::gameInfo;
    if (info && info->playMode == PlayMode::Normal) {
        ConfigLoader* config = ConfigLoader::Instance();
        // The tracked text is the running level number followed by "_0": level number 12 gives
        // "12_0", and without a configuration it is "0_0".
        int running = config ? config->GetFakeLevelIndex(info->level, info->world) : 0;
        TrackingHooks::IngameAction(std::to_string(running) + "_0");
    }
}

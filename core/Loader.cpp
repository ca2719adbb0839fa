/*
 * Keeps its object tree across scene changes and, once the home view is ready, waits a second
 * before starting the update check.
 */
#include "core/Loader.h"

#include "core/MainController.h"
#include "core/SystemController.h"
#include "platform/scene/Scene.h"

using namespace platform;

void Loader::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    m_readySubscription = MainController::readySceneEvent.Add([this](SceneType t) { OnSceneReady(t); });
}

void Loader::OnSceneReady(SceneType sceneType) {
    // A level view that is ready first leaves the subscription in place for a later home view.
    if (sceneType != SceneType::Home) return;
    // Only the first home view starts the check.
    m_readySubscription.Disconnect();
    StartCoroutine(ILoad());
}

Routine Loader::ILoad() {
    co_await Seconds(1);
    SystemController::InitInappUpdate();
}

#pragma once
// The game scene's sub-scene switcher: swaps the home view and the level view under itself, covering the
// screen meanwhile, and announces each new sub-scene when it stands.
#include <memory>

#include "core/GameEnums.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Camera;
}

class GameSceneManager : public platform::Component {
public:
    platform::AssetRef m_home{"home"};
    platform::AssetRef m_game{"game-view"};
    // The scene's listener object (enabled on the home view only) and the interface camera.
    platform::Ref<platform::GameObject> m_mainAudio;
    platform::Ref<platform::Camera> m_uiCamera;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    void OnOpenScene(SceneType sceneType);
    platform::GameObject* CurrentScene() const { return m_currentScene.Get(); }

private:
    platform::Routine IOpenScene(SceneType sceneType);
    platform::Routine IWaitHome(SceneType sceneType);
    platform::Routine IWaitGame(SceneType sceneType);
    platform::Ref<platform::GameObject> m_currentScene;
    std::shared_ptr<platform::InstanceOp> m_currentOp;
};

#pragma once
// The level view's loader: turns the current run into a level on screen. On the hub's load request it works
// out the running level number and the level template's path (through the remote world loop and test-level
// table), instantiates the template from its scrambled bundle under itself, and falls back to the configured
// path, then to the home view. On any sub-scene switch it releases the level and drops its bundle.
#include <memory>
#include <string>

#include "core/GameEnums.h"
#include "platform/asset/TemplateAssets.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

class LevelManager : public platform::Component {
public:
    // Level templates live at "level-" followed by the level path.
    static constexpr const char* LEVEL_ADDRESS_PREFIX = "level-";

    void Awake() override;

    void OnLoad();
    void OnOpenScene(SceneType sceneType);

    // The level standing under the loader; null until a load succeeded and after the release.
    platform::GameObject* level() const { return m_level.Get(); }
    // The path last requested.
    const std::string& levelName() const { return m_levelName; }

private:
    platform::Routine ILoadLevel();

    std::string m_levelName;
    platform::Ref<platform::GameObject> m_level;
    std::shared_ptr<platform::InstanceOp> m_handle;
};

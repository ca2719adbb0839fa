#pragma once
// Start-up asset loader: starts the asset system, loads the preload list and the designer configuration,
// warms the first level's bundle and loads the game scene without showing it; activates it when asked.
#include <vector>

#include "platform/asset/TemplateAssets.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class GameAssetManager : public platform::Component {
public:
    static platform::Ref<GameAssetManager> api;
    // All start-up assets and the game scene are loaded (the scene is not active yet).
    static platform::Event<> completeEvent;
    // The game scene failed to load or the main configuration is missing: start-up cannot go on.
    static platform::Event<const std::string&> failedEvent;

    std::vector<platform::AssetRef> m_preloadAssets;
    platform::AssetRef m_gameScene{"game"};

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Permits the activation of the loaded game scene.
    void ActiveScene() { m_activeScene = true; }
    bool IsComplete() const { return m_complete; }

    // The catalogue folder (a setting for tests); empty: the content folder found at run time.
    static std::string s_contentDirectory;
    static std::string ContentDirectory();

private:
    platform::Routine IInitialise();
    platform::Routine ILoad();
    bool m_activeScene = false;
    bool m_complete = false;
};

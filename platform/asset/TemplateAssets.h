#pragma once
// Templates and scenes as assets: the "template" and "scene" loaders, instantiation by address, and scenes
// loaded without activation and activated later.
#include <memory>
#include <string>

#include "platform/asset/AsyncOp.h"
#include "platform/scene/Object.h"

namespace platform {

class GameObject;

// A loaded template; the template tree lives in the template store until the asset is released.
struct TemplateAsset {
    std::string address;
    Ref<GameObject> root;
    ~TemplateAsset();
};

// An instantiation by address. The instance holds a reference on its template asset until released.
class InstanceOp : public AsyncOp<GameObject> {
public:
    Ref<GameObject> instance;
    std::shared_ptr<AsyncOp<TemplateAsset>> source;
    bool released = false;
};

// A scene loaded but not yet shown. Activate replaces the current scene (persistent objects stay); each
// child of the scene file's top object becomes a root object.
class SceneLoadOp : public AsyncOp<TemplateAsset> {
public:
    bool activateOnLoad = false;
    // True once the scene stands; false when it failed or was activated already.
    bool Activate();
    bool IsActivated() const { return m_activated; }

private:
    bool m_activated = false;
};

class TemplateAssets {
public:
    // Registers the "template" and "scene" loaders and routes nested-template lookups through the catalogue.
    static void Install();

    // Loads the template at `address` and instantiates it under `parent` (local placement kept) on the frame
    // it arrives. A missing address completes with failure, never a throw.
    static std::shared_ptr<InstanceOp> InstantiateAsync(const std::string& address, GameObject* parent = nullptr);
    // Destroys the instance and drops the template reference; a late arrival after release is released too.
    static void ReleaseInstance(const std::shared_ptr<InstanceOp>& op);

    static std::shared_ptr<SceneLoadOp> LoadSceneAsync(const std::string& address, bool activateOnLoad = false);
};

} // namespace platform

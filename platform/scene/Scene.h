#pragma once
// The running scene: owns every object (live ones and the template store), runs the life-cycle passes in
// the frame loop's order, defers destruction to the end of the frame and answers the object queries.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/event/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

struct InstantiateOptions {
    // Null: the spawn root when one is set, else the scene root.
    GameObject* parent = nullptr;
    std::optional<Vec3> worldPosition;
    std::optional<Quat> rotation; // world rotation
    // Keep the source's world pose instead of its local placement under the new parent.
    bool keepWorld = false;
    bool active = true;
    // Instantiate into the template store (no callbacks) instead of the scene.
    bool asTemplate = false;
    // Ignore the spawn root for a null parent.
    bool sceneRoot = false;
};

class Scene {
public:
    static Scene& Get();

    // A new active root object (or child of `parent`) with a transform and no other component.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A new object in the template store.
    GameObject* CreateTemplateObject(std::string name, GameObject* parent = nullptr);

    // Deep copy of the source's current state (a template or any live subtree). Creation callbacks of the
    // whole copy run before any enable, all before this returns.
    GameObject* Instantiate(const GameObject& source, const InstantiateOptions& options = {});
    // Copies every child of `container` as a root of the scene, in one pass: references between the children
    // point at each other's copies. Creation callbacks of all copies run before any enable.
    std::vector<GameObject*> InstantiateChildrenAsRoots(const GameObject& container);

    // Deferred to the destroy pass; with a delay in scaled seconds (frozen at time scale 0).
    void Destroy(Object* target, float delay = 0);
    void DestroyImmediate(GameObject* object, DestroyReason reason = DestroyReason::Normal);

    // Keeps a root object (and its subtree) across scene replacement.
    void MarkPersistent(GameObject* root);
    // Where null-parent instantiations land (the level root while a level runs).
    void SetSpawnRoot(GameObject* root) { m_spawnRoot = root; }
    GameObject* SpawnRoot() const { return m_spawnRoot.Get(); }

    // Queries: live, active, not pending destruction, in creation order.
    template <class T> T* FindObjectOfType() const {
        for (Component* c : m_live)
            if (IsQueryable(c))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : m_live)
            if (IsQueryable(c))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Every live component of type T, inactive ones included (systems use this).
    template <class T> void ForEach(const std::function<void(T&)>& fn) const {
        for (size_t i = 0; i < m_live.size(); ++i)
            if (!m_live[i]->m_doomed)
                if (auto* t = dynamic_cast<T*>(m_live[i])) fn(*t);
    }
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // First active root object with this name, or a path below it ("canvas/panel").
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const;

    // Frame passes, in the loop's order.
    void RunStartPass();
    void RunFixedUpdate(float dt);
    void RunUpdate(float dt);
    void RunLateUpdate(float dt);
    void RunDestroyPass();
    void ApplicationPause(bool paused);
    // Quit: OnApplicationQuit on every component, then everything is destroyed.
    void ApplicationQuit();
    // Scene replacement: every non-persistent live object is destroyed now.
    void Teardown();
    // Tests: everything goes, templates and persistent objects included.
    void Reset();

    // Raised for every object of a subtree about to be freed (after its callbacks).
    Event<GameObject&> objectDestroyed;

    // Used by GameObject and Component.
    void UpdateActivation(GameObject& object);
    void OnComponentAttached(Component& c);
    void OnComponentEnabledChanged(Component& c);

private:
    Scene() = default;
    static bool IsQueryable(const Component* c) {
        return !c->m_doomed && !c->IsPendingDestroy() && c->m_gameObject->m_activeInHierarchy &&
               !c->m_gameObject->IsPendingDestroy();
    }
    GameObject* NewObject(std::string name, GameObject* parent, bool inScene);
    GameObject* CloneTree(const GameObject& src, GameObject* parent, bool inScene,
                          std::unordered_map<const Object*, Object*>& remap);
    void EnterScene(GameObject& root);
    void CollectActivation(GameObject& g, bool parentActive, std::vector<GameObject*>& changed);
    void AwakeAndEnable(const std::vector<GameObject*>& objects);
    void Disable(const std::vector<GameObject*>& objects);
    void QueueStart(Component& c);
    void DestroyTree(GameObject& root, DestroyReason reason);
    void DestroyComponent(Component& c);
    void MarkPending(Object* target);
    void Compact();

    struct PendingDestroy {
        RefBase target;
        double due;
    };
    std::vector<std::unique_ptr<GameObject>> m_objects; // creation order
    std::vector<Component*> m_live;                   // components of live objects, creation order
    std::vector<RefBase> m_startQueue;
    std::vector<PendingDestroy> m_pending;
    Ref<GameObject> m_spawnRoot;
    bool m_needsCompact = false;
    // Nesting depth of DestroyTree: freeing waits until the outermost destruction is done with its objects.
    int m_destroying = 0;
};

// Shortcuts.
inline GameObject* CreateObject(std::string name, GameObject* parent = nullptr) {
    return Scene::Get().CreateObject(std::move(name), parent);
}
inline GameObject* Instantiate(const GameObject& source, const InstantiateOptions& options = {}) {
    return Scene::Get().Instantiate(source, options);
}
inline void Destroy(Object* target, float delay = 0) { Scene::Get().Destroy(target, delay); }

} // namespace platform

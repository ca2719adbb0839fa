#pragma once
// The running scene: owns every object (live ones and the template store), runs the life-cycle passes in
// the frame loop's order, defers destruction to the end of the frame and answers the object queries.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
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
        const std::vector<Component*>& list = ListOf<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (IsQueryable(list[i]))
                return static_cast<T*>(list[i]);
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        const std::vector<Component*>& list = ListOf<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (IsQueryable(list[i]))
                out.push_back(static_cast<T*>(list[i]));
        return out;
    }
    // Every live component of type T, inactive ones included (systems use this). Components added by `fn`
    // are visited too.
    template <class T> void ForEach(const std::function<void(T&)>& fn) const {
        const std::vector<Component*>& list = ListOf<T>();
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i]->m_doomed)
                fn(*static_cast<T*>(list[i]));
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
    // Every live component that is a T, in creation order. A type's list is built on its first query and
    // kept from then on as components enter the scene and are freed, so a frame's queries cast nothing.
    template <class T> const std::vector<Component*>& ListOf() const {
        if constexpr (std::is_same_v<T, Component>) {
            return m_live;
        } else {
            static_assert(std::is_base_of_v<Component, T>);
            if (auto it = m_byType.find(std::type_index(typeid(T))); it != m_byType.end())
                return it->second.items;
            return BuildList(std::type_index(typeid(T)),
                             [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        }
    }
    struct TypeList {
        bool (*matches)(const Component*);
        std::vector<Component*> items;
    };
    const std::vector<Component*>& BuildList(std::type_index type, bool (*matches)(const Component*)) const;
    // Enters a component into the live list and the per-type lists it belongs to.
    void AddLive(Component* c);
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
    // OnBeforeDestroy on the awoken components of the tree, each once.
    void CallBeforeDestroy(GameObject& root);
    void MarkPending(Object* target);
    void Compact();

    struct PendingDestroy {
        RefBase target;
        double due;
    };
    std::vector<std::unique_ptr<GameObject>> m_objects; // creation order
    std::vector<Component*> m_live;                     // components of live objects, creation order
    mutable std::unordered_map<std::type_index, TypeList> m_byType;
    // Live components whose class overrides Update, FixedUpdate or LateUpdate, in creation order.
    std::vector<Component*> m_updaters, m_fixedUpdaters, m_lateUpdaters;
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
inline void Destroy(Object* target, float delay = 0) {
    Scene::Get().Destroy(target, delay);
}

} // namespace platform

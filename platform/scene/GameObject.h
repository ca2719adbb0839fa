#pragma once
// A scene object: name, tag, layer, active flag, a transform in a parent/children hierarchy, and the
// components it owns. Objects are owned by the scene; everything else holds them by `Ref`.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class Component;
class Transform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer < 0 || layer > 31 ? 0 : layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // Lives in the template store (no callbacks, physics or drawing) rather than the running scene.
    bool isTemplate() const { return !m_inScene; }
    bool isPersistent() const { return m_persistent; }

    Transform& transform() const { return *m_transform; }

    // Hierarchy. keepWorld keeps the world pose; otherwise the local values are kept.
    GameObject* parent() const { return m_parent; }
    void SetParent(GameObject* parent, bool keepWorld = true);
    GameObject& root();
    size_t childCount() const { return m_children.size(); }
    GameObject* child(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    const std::vector<GameObject*>& children() const { return m_children; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(m_parent ? m_parent->m_children.size() : 0)); }
    // First direct child with exactly this name; null when none.
    GameObject* FindChild(std::string_view name) const;
    // Path of direct children ("frame/icon"); null on a miss.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;

    // Components.
    template <class T, class... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->m_contactHooks = c->template ContactHooksOf<T>();
        c->m_frameHooks = c->template FrameHooksOf<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    // Deferred to the end of the frame, like Destroy.
    void RemoveComponent(Component* component);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    template <class T> T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = As<T>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = As<T>(c.get()))
                out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_parent)
            if (auto* t = g->GetComponent<T>())
                return t;
        return nullptr;
    }
    // Self first, then depth-first pre-order; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveForQuery())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (auto* c : m_children)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    // `c` as a T, or null. What each component class casts to is remembered per thread (whether it is a T
    // and where its T part lies), so a lookup costs a pointer comparison per class seen instead of a walk of
    // the class tree comparing type names.
    template <class T, class C> static T* As(C* c) {
        struct Known {
            const std::type_info* type;
            bool is;
            std::ptrdiff_t offset;
        };
        thread_local std::vector<Known> known;
        const std::type_info* type = &typeid(*c);
        auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_const_t<C>*>(c));
        for (const Known& k : known)
            if (k.type == type)
                return k.is ? reinterpret_cast<T*>(bytes + k.offset) : nullptr;
        T* t = dynamic_cast<T*>(c);
        known.push_back({type, t != nullptr, t ? reinterpret_cast<char*>(t) - bytes : 0});
        return t;
    }

private:
    friend class Scene;
    friend class Transform;
    GameObject();
    bool IsActiveForQuery() const { return m_inScene ? m_activeInHierarchy : m_activeSelf; }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !IsActiveForQuery())
            return;
        for (auto& c : m_components)
            if (auto* t = As<T>(c.get()))
                out.push_back(t);
        for (auto* c : m_children)
            c->CollectInChildren(out, includeInactive);
    }
    void DetachFromParent();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_inScene = false;
    bool m_persistent = false;
    bool m_doomed = false;
    Transform* m_transform = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace platform

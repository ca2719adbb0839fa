/*
 * Keeps the object tree and each object's component list. Children are held as bare pointers in
 * sibling order, while components are owned. SetParent and SetActive change the links or the flag
 * first and then have the scene update activation; attaching or removing a component also goes
 * through the scene.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

// The Transform is wired by hand, hook masks included, because neither MakeComponent nor
// AttachComponent is used for it.
GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    m_transform = t.get();
    t->m_gameObject = this;
    t->m_contactHooks = Component::ContactHooksOf<Transform>();
    t->m_frameHooks = Component::FrameHooksOf<Transform>();
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    if (m_inScene)
        Scene::Get().UpdateActivation(*this);
}

void GameObject::DetachFromParent() {
    if (!m_parent)
        return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    m_parent = nullptr;
    Transform::HierarchyChanged();
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == m_parent)
        return;
    // Refuse cycles: an object never goes under its own subtree.
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this)
            return;
    // Taken before the links change, since it depends on the old parent. With no rotation or
    // scaling, world (12, 0) under a parent at (10, 0) becomes local (2, 0).
    Mat34 world = m_transform->localToWorldMatrix();
    DetachFromParent();
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    if (keepWorld) {
        Mat34 local = parent ? parent->transform().worldToLocalMatrix() * world : world;
        local.Decompose(m_transform->m_localPosition, m_transform->m_localRotation,
                        m_transform->m_localScale);
    }
    m_transform->Touch();
    if (m_inScene)
        Scene::Get().UpdateActivation(*this);
}

GameObject& GameObject::root() {
    GameObject* g = this;
    while (g->m_parent)
        g = g->m_parent;
    return *g;
}

int GameObject::siblingIndex() const {
    if (!m_parent)
        return 0;
    auto& sib = m_parent->m_children;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_parent)
        return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The object is already out of the list: moving A in [A, B, C] to 2 gives [B, C, A], and 9
    // clamps to the same place.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* c : m_children)
        if (c->m_name == name)
            return c;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* g = this;
    while (g && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // An empty part stays on the same object, so a//b equals a/b. FindChild takes the first
        // match, and a dead end below it does not try a second child of that name.
        g = part.empty() ? g : g->FindChild(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    // An empty path, or one of slashes alone, yields null rather than the object itself.
    return const_cast<GameObject*>(g == this ? nullptr : g);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    // Starts at the object itself, so it counts as its own child.
    for (const GameObject* p = this; p; p = p->m_parent)
        if (p == &ancestor)
            return true;
    return false;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    Scene::Get().OnComponentAttached(*raw);
    return raw;
}

void GameObject::RemoveComponent(Component* component) {
    if (!component || component == m_transform)
        return;
    Scene::Get().Destroy(component);
}

} // namespace platform

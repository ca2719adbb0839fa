/*
 * Owns the game objects and drives their components through creation, activation, frame callbacks
 * and destruction. Components enter the live lists through AddLive; activation then calls Awake,
 * queues Start and calls OnEnable, and RunStartPass must deliver Start before the update passes
 * will call a component. Destruction has two stages: DestroyTree and DestroyComponent run
 * callbacks and set m_doomed, then Compact drops the raw pointers and frees the memory. Callbacks
 * can re-enter this class, so flags such as m_awoken and m_enableCalled change before the call
 * they guard. Templates share m_objects but stay out of the live lists.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <limits>

#include "platform/log/Log.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldCopy.h"
#include "platform/time/Time.h"

namespace platform {

Scene& Scene::Get() {
    // Never destroyed: objects left at process exit must not outlive the registries they unregister from.
    static Scene* scene = new Scene();
    return *scene;
}

// Builds the cached list for one type from the components already live. The predicate is stored
// with it so that AddLive can keep the list current afterwards. Items are appended, so the list
// must be empty on entry.
const std::vector<Component*>& Scene::BuildList(std::type_index type,
                                                bool (*matches)(const Component*)) const {
    TypeList& list = m_byType[type];
    list.matches = matches;
    for (Component* c : m_live)
        if (matches(c))
            list.items.push_back(c);
    return list.items;
}

// Must run once per component, since nothing here filters duplicates. The hook bits decide which
// frame passes will visit it, and the order of these calls becomes the order of those passes.
void Scene::AddLive(Component* c) {
    m_live.push_back(c);
    if (c->m_frameHooks & UPDATE_HOOK)
        m_updaters.push_back(c);
    if (c->m_frameHooks & FIXED_UPDATE_HOOK)
        m_fixedUpdaters.push_back(c);
    if (c->m_frameHooks & LATE_UPDATE_HOOK)
        m_lateUpdaters.push_back(c);
    for (auto& [type, list] : m_byType)
        if (list.matches(c))
            list.items.push_back(c);
}

// Links the object to its parent directly, without any activation. Only the transform goes live
// here; callers that add more components to a scene object must pass them to AddLive themselves.
GameObject* Scene::NewObject(std::string name, GameObject* parent, bool inScene) {
    std::unique_ptr<GameObject> g(new GameObject());
    GameObject* raw = g.get();
    raw->m_name = std::move(name);
    raw->m_inScene = inScene;
    m_objects.push_back(std::move(g));
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(raw);
    }
    Transform::HierarchyChanged();
    if (inScene)
        AddLive(raw->m_transform);
    return raw;
}

// A child of a template has to be a template too, otherwise live callbacks would run inside the
// template store.
GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent && parent->isTemplate())
        return CreateTemplateObject(std::move(name), parent);
    GameObject* g = NewObject(std::move(name), parent, true);
    UpdateActivation(*g);
    return g;
}

GameObject* Scene::CreateTemplateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent, false);
}

// Copies structure only: objects, transforms and newly created components, with each original
// recorded in remap against its copy. Component fields wait for CopyTreeFields, because a field
// may refer to an object later in the tree that has no copy yet.
GameObject* Scene::CloneTree(const GameObject& src, GameObject* parent, bool inScene, RemapTable& remap) {
    GameObject* g = NewObject(src.m_name, parent, inScene);
    g->m_tag = src.m_tag;
    g->m_layer = src.m_layer;
    g->m_activeSelf = src.m_activeSelf;
    Transform& t = *g->m_transform;
    t.m_localPosition = src.m_transform->m_localPosition;
    t.m_localRotation = src.m_transform->m_localRotation;
    t.m_localScale = src.m_transform->m_localScale;
    Transform::HierarchyChanged();
    remap[&src] = g;
    remap[src.m_transform] = g->m_transform;
    // Starts at 1 because the transform is already present on the new object and was mapped just
    // above.
    for (size_t i = 1; i < src.m_components.size(); ++i) {
        Component* sc = src.m_components[i].get();
        if (sc->m_doomed)
            continue;
        const ComponentType* type = ComponentRegistry::Of(*sc);
        if (!type) {
            Log::Error("scene", "Cannot copy an unregistered component on '{0}'", src.m_name);
            continue;
        }
        std::unique_ptr<Component> c = type->create();
        c->m_gameObject = g;
        c->m_enabled = sc->m_enabled;
        remap[sc] = c.get();
        if (inScene)
            AddLive(c.get());
        g->m_components.push_back(std::move(c));
    }
    for (GameObject* child : src.m_children)
        if (!child->m_doomed)
            CloneTree(*child, g, inScene, remap);
    return g;
}

namespace {
// Second half of a clone, run once remap is complete. It pairs originals with copies through the
// table, not by index, because CloneTree leaves out doomed and unregistered components and the
// positions can differ.
void CopyTreeFields(const GameObject& src, GameObject& dst, const RemapTable& remap) {
    for (size_t i = 1; i < src.components().size(); ++i) {
        Component* sc = src.components()[i].get();
        auto it = remap.find(sc);
        if (it == remap.end())
            continue;
        CopyFields(*sc, static_cast<Component&>(*it->second), remap);
    }
    for (size_t i = 0; i < src.childCount(); ++i) {
        auto it = remap.find(src.child(i));
        if (it != remap.end())
            CopyTreeFields(*src.child(i), static_cast<GameObject&>(*it->second), remap);
    }
}
} // namespace

// The order matters: the clone is built outside the scene, given its fields, linked to its parent
// and posed, and only then entered. Awake and OnEnable therefore see finished fields and the final
// transform.
GameObject* Scene::Instantiate(const GameObject& source, const InstantiateOptions& o) {
    GameObject* parent = o.parent;
    // The spawn root is a fallback for scene instances only; sceneRoot asks for no parent at all.
    if (!parent && !o.asTemplate && !o.sceneRoot)
        parent = m_spawnRoot.Get();
    bool inScene = !o.asTemplate && !(parent && parent->isTemplate());
    Mat34 sourceWorld = source.m_transform->localToWorldMatrix();
    RemapTable remap;
    // Cloned with no parent and as a template, so nothing is live or awake while the fields are
    // still being filled.
    GameObject* clone = CloneTree(source, nullptr, false, remap);
    CopyTreeFields(source, *clone, remap);
    // Cleared before the clone enters the scene, so it goes live without any Awake. When active is
    // true the source's own flag is kept, so an inactive source still yields an inactive clone.
    if (!o.active)
        clone->m_activeSelf = false;
    if (parent) {
        clone->m_parent = parent;
        parent->m_children.push_back(clone);
        Transform::HierarchyChanged();
    }
    Transform& t = *clone->m_transform;
    if (o.keepWorld) {
        // Expresses the source's world pose in the parent's space. With an unrotated, unscaled
        // parent at x = 10 and a source at world x = 12, the clone gets local x = 2.
        Mat34 local = parent ? parent->transform().worldToLocalMatrix() * sourceWorld : sourceWorld;
        local.Decompose(t.m_localPosition, t.m_localRotation, t.m_localScale);
        Transform::HierarchyChanged();
    }
    // Explicit world values come after keepWorld and so override it. The parent link must already
    // exist, since the local values depend on it.
    if (o.worldPosition)
        t.SetPosition(*o.worldPosition);
    if (o.rotation)
        t.SetRotation(*o.rotation);
    if (inScene)
        EnterScene(*clone);
    return clone;
}

// One remap table serves all the children, and fields are copied only after the last child is
// cloned. A reference from one child's tree into another's thus lands on the copy instead of the
// original.
std::vector<GameObject*> Scene::InstantiateChildrenAsRoots(const GameObject& container) {
    RemapTable remap;
    std::vector<std::pair<const GameObject*, GameObject*>> copies;
    for (GameObject* child : container.m_children)
        if (!child->m_doomed)
            copies.emplace_back(child, CloneTree(*child, nullptr, false, remap));
    for (auto& [src, copy] : copies)
        CopyTreeFields(*src, *copy, remap);
    // Enter all, then wake all: one creation pass for the whole scene, as for one instantiate.
    std::vector<GameObject*> roots;
    std::vector<GameObject*> changed;
    for (auto& [src, copy] : copies) {
        std::vector<GameObject*> stack{copy};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->m_inScene = true;
            for (auto& c : g->m_components)
                AddLive(c.get());
            for (auto it = g->m_children.rbegin(); it != g->m_children.rend(); ++it)
                stack.push_back(*it);
        }
        // Only collects here; the callbacks wait until the last root has entered, so an Awake in
        // the first root can already find objects of the last.
        CollectActivation(*copy, true, changed);
        roots.push_back(copy);
    }
    AwakeAndEnable(changed);
    return roots;
}

void Scene::EnterScene(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_inScene = true;
        for (auto& c : g->m_components)
            AddLive(c.get());
        // Children are pushed in reverse so that the first child is popped first, which gives
        // pre-order: a root with children A and B goes live as root, A, A's descendants, B.
        for (auto it = g->m_children.rbegin(); it != g->m_children.rend(); ++it)
            stack.push_back(*it);
    }
    // m_live must keep creation (pre-)order: the clone's components were appended in tree order above.
    UpdateActivation(root);
}

// Updates the effective flags of a subtree and lists the objects that changed, parents first,
// without calling anything. It stops at an unchanged object because its descendants depend on it:
// under a child switched off by its own flag, toggling the parent changes nothing.
void Scene::CollectActivation(GameObject& g, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = g.m_inScene && !g.m_doomed && parentActive && g.m_activeSelf;
    if (now == g.m_activeInHierarchy)
        return;
    g.m_activeInHierarchy = now;
    changed.push_back(&g);
    for (GameObject* c : g.m_children)
        CollectActivation(*c, now, changed);
}

// An object without a parent counts as having an active one. Changes within one call all go the
// same way, since a child cannot be active under an inactive parent, so the flag of g alone picks
// the callback path.
void Scene::UpdateActivation(GameObject& g) {
    bool parentActive = g.m_parent ? g.m_parent->m_activeInHierarchy : true;
    std::vector<GameObject*> changed;
    CollectActivation(g, parentActive, changed);
    if (changed.empty())
        return;
    if (g.m_activeInHierarchy) {
        AwakeAndEnable(changed);
    } else {
        Disable(changed);
    }
}

void Scene::AwakeAndEnable(const std::vector<GameObject*>& objects) {
    // Every creation callback of the tree runs before any enable.
    for (GameObject* g : objects) {
        // Indexing and re-reading the size let a callback add components to this object. The
        // active flag is tested again each time because a callback may also switch the object off.
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            if (!g->m_activeInHierarchy)
                break;
            Component* c = g->m_components[i].get();
            if (c->m_awoken || c->m_doomed)
                continue;
            c->m_awoken = true;
            c->Awake();
        }
    }
    for (GameObject* g : objects) {
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            if (!g->m_activeInHierarchy)
                break;
            Component* c = g->m_components[i].get();
            // m_enableCalled records an OnEnable that has no matching OnDisable yet, so a
            // component already enabled by a nested call is not enabled twice.
            if (!c->m_awoken || !c->m_enabled || c->m_enableCalled || c->m_doomed)
                continue;
            c->m_enableCalled = true;
            QueueStart(*c);
            c->OnEnable();
        }
    }
}

// Only components that received OnEnable get OnDisable, but routines are stopped for disabled
// components as well. Awake is not undone: a later activation calls OnEnable again and skips
// Awake.
void Scene::Disable(const std::vector<GameObject*>& objects) {
    for (GameObject* g : objects) {
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            // Routines end when their owner's object goes inactive.
            Routines::StopAllOf(c);
            if (!c->m_enableCalled)
                continue;
            c->m_enableCalled = false;
            c->OnDisable();
        }
    }
}

// Start happens once in a component's life, and the queued flag prevents double entries when it is
// toggled before the pass. The queue stores handles, so a component freed while waiting reads as
// null.
void Scene::QueueStart(Component& c) {
    if (c.m_started || c.m_queuedForStart)
        return;
    c.m_queuedForStart = true;
    m_startQueue.emplace_back(&c);
}

// Brings a component added to an existing object up to that object's state. On an inactive scene
// object it only goes live, and Awake waits for activation; on a template nothing happens.
void Scene::OnComponentAttached(Component& c) {
    GameObject& g = *c.m_gameObject;
    if (!g.m_inScene)
        return;
    AddLive(&c);
    if (!g.m_activeInHierarchy)
        return;
    c.m_awoken = true;
    c.Awake();
    // Tested again because Awake may have deactivated the object, disabled the component or
    // already caused the enable.
    if (c.m_enabled && !c.m_enableCalled && g.m_activeInHierarchy && !c.m_doomed) {
        c.m_enableCalled = true;
        QueueStart(c);
        c.OnEnable();
    }
}

// Does nothing while the object is inactive or the component has not awoken; AwakeAndEnable reads
// m_enabled itself when the object becomes active.
void Scene::OnComponentEnabledChanged(Component& c) {
    GameObject& g = *c.m_gameObject;
    if (!g.m_activeInHierarchy || !c.m_awoken || c.m_doomed)
        return;
    if (c.m_enabled && !c.m_enableCalled) {
        c.m_enableCalled = true;
        QueueStart(c);
        c.OnEnable();
    } else if (!c.m_enabled && c.m_enableCalled) {
        c.m_enableCalled = false;
        c.OnDisable();
    }
}

void Scene::RunStartPass() {
    // Components enabled during this pass start in it too.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        auto* c = static_cast<Component*>(m_startQueue[i].GetObject());
        if (!c)
            continue;
        // Cleared even when the start is skipped below. A component disabled before its first pass
        // can therefore queue again when it is next enabled.
        c->m_queuedForStart = false;
        if (c->m_started || c->m_doomed || !c->m_enabled || !c->m_gameObject->m_activeInHierarchy)
            continue;
        c->m_started = true;
        c->Start();
    }
    m_startQueue.clear();
}

// Requiring m_started keeps a component out of the frame passes until RunStartPass has called its
// Start. The other conditions are checked at the moment of each call, so a component switched off
// by an earlier one in the same pass is skipped.
#define EMBER_FOR_EACH_RUNNING(list, call)                                                                   \
    for (size_t i = 0, n = list.size(); i < n; ++i) {                                                        \
        Component* c = list[i];                                                                              \
        if (c->m_started && c->m_enabled && !c->m_doomed && c->m_gameObject->m_activeInHierarchy)            \
            c->call;                                                                                         \
    }

void Scene::RunFixedUpdate(float dt) {
    EMBER_FOR_EACH_RUNNING(m_fixedUpdaters, FixedUpdate(dt))
}
void Scene::RunUpdate(float dt) {
    EMBER_FOR_EACH_RUNNING(m_updaters, Update(dt))
}
void Scene::RunLateUpdate(float dt) {
    EMBER_FOR_EACH_RUNNING(m_lateUpdaters, LateUpdate(dt))
}
#undef EMBER_FOR_EACH_RUNNING

// Delivers OnBeforeDestroy at most once per component that has awoken. Both MarkPending and
// DestroyTree call it; the second call reaches delayed targets, which were never marked, and
// components that awoke in between.
void Scene::CallBeforeDestroy(GameObject& root) {
    std::vector<Component*> components;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->m_components)
            if (c->m_awoken && !c->m_doomed && !c->m_beforeDestroyCalled)
                components.push_back(c.get());
        for (auto* ch : o->m_children)
            if (!ch->m_doomed)
                stack.push_back(ch);
    }
    // A hook may move objects out of the tree (or destroy them): those are left alone.
    std::vector<RefBase> refs(components.begin(), components.end());
    for (size_t i = 0; i < components.size(); ++i) {
        // The handle is tested first because the raw pointer may be read only while its component
        // still exists.
        if (!refs[i].GetObject() || components[i]->m_beforeDestroyCalled)
            continue;
        bool inTree = false;
        for (const GameObject* g = components[i]->m_gameObject; g && !inTree; g = g->m_parent)
            inTree = g == &root;
        if (!inTree)
            continue;
        components[i]->m_beforeDestroyCalled = true;
        components[i]->OnBeforeDestroy(root);
    }
}

// The hooks run before any flag is set, so an object that a hook moves out of the tree is not
// marked with the rest. A single component is only flagged and gets no OnBeforeDestroy.
void Scene::MarkPending(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        CallBeforeDestroy(*g);
        std::vector<GameObject*> stack{g};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->m_pendingDestroy = true;
            for (auto& c : o->m_components)
                c->m_pendingDestroy = true;
            for (auto* ch : o->m_children)
                stack.push_back(ch);
        }
    } else if (target) {
        target->m_pendingDestroy = true;
    }
}

void Scene::Destroy(Object* target, float delay) {
    if (!target)
        return;
    if (dynamic_cast<Transform*>(target)) {
        Log::Warn("scene", "A transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (delay <= 0) {
        if (target->m_pendingDestroy)
            return; // repeated calls are no-ops
        MarkPending(target);
        // Minus infinity makes the entry due at the next pass whatever the clock says. A delay of
        // 2 requested at time 10 is due at 12 instead, and that target stays unmarked until then,
        // so it can still be destroyed sooner.
        m_pending.push_back({RefBase(target), -std::numeric_limits<double>::infinity()});
    } else {
        m_pending.push_back({RefBase(target), Time::time() + delay});
    }
}

void Scene::RunDestroyPass() {
    // Callbacks may destroy more; keep going until nothing is due.
    for (int round = 0; round < 64; ++round) {
        std::vector<Object*> due;
        double now = Time::time();
        for (size_t i = 0; i < m_pending.size();) {
            if (m_pending[i].due <= now) {
                if (Object* o = m_pending[i].target.GetObject())
                    due.push_back(o);
                // Removes by moving the last entry into the gap. The index stays put so that the
                // moved entry is tested too; the order of requests is not kept.
                m_pending[i] = m_pending.back();
                m_pending.pop_back();
            } else {
                ++i;
            }
        }
        if (due.empty())
            break;
        // Destroying one target can take a later one with it, so each is resolved again and its
        // m_doomed flag checked when its turn comes.
        std::vector<RefBase> refs(due.begin(), due.end());
        for (auto& r : refs) {
            Object* o = r.GetObject();
            if (!o)
                continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                if (!g->m_doomed)
                    DestroyTree(*g, DestroyReason::Normal);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->m_doomed)
                    DestroyComponent(*c);
            }
        }
    }
    Compact();
}

// Works in whole-tree phases: mark, OnDisable, OnDestroy, then release of routines and
// subscriptions. During OnDestroy the other objects of the tree therefore still exist and have
// already been disabled. Memory is left to Compact.
void Scene::DestroyTree(GameObject& root, DestroyReason reason) {
    ++m_destroying;
    if (reason == DestroyReason::Normal)
        CallBeforeDestroy(root);
    // Children before parents.
    std::vector<GameObject*> order;
    std::vector<std::pair<GameObject*, size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto& [g, next] = stack.back();
        if (next < g->m_children.size()) {
            // The index advances before the push, because growing the stack can invalidate both
            // references. For a root with children A and B, where A has child C, the resulting
            // order is C, A, B, root.
            GameObject* c = g->m_children[next++];
            if (!c->m_doomed)
                stack.push_back({c, 0});
        } else {
            order.push_back(g);
            stack.pop_back();
        }
    }
    for (GameObject* g : order) {
        // The whole tree is doomed before the first callback, so a nested DestroyImmediate on any
        // of these objects returns at once.
        g->m_doomed = true;
        g->m_pendingDestroy = true;
    }
    for (GameObject* g : order) {
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            c->m_pendingDestroy = true;
            if (!c->m_enableCalled)
                continue;
            c->m_enableCalled = false;
            c->OnDisable();
        }
    }
    for (GameObject* g : order) {
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            // A component that never awoke, for instance on an object that was never active, gets
            // no OnDestroy.
            if (c->m_awoken)
                c->OnDestroy(reason);
        }
    }
    for (GameObject* g : order) {
        objectDestroyed.Raise(*g);
        for (auto& c : g->m_components) {
            Routines::StopAllOf(c.get());
            c->m_doomed = true;
            c->m_subscriptions.clear();
        }
        g->m_activeInHierarchy = false;
    }
    // Only the link to the surviving parent is cut here; links inside the tree remain until
    // Compact clears them.
    root.DetachFromParent();
    m_needsCompact = true;
    --m_destroying;
}

// Follows the callback order of DestroyTree for one component, while its object lives on. The
// component stays allocated until Compact.
void Scene::DestroyComponent(Component& c) {
    c.m_pendingDestroy = true;
    if (c.m_enableCalled) {
        c.m_enableCalled = false;
        c.OnDisable();
    }
    if (c.m_awoken)
        c.OnDestroy(DestroyReason::Normal);
    Routines::StopAllOf(&c);
    c.m_doomed = true;
    c.m_subscriptions.clear();
    m_needsCompact = true;
}

// Waits while a destruction is running, since DestroyTree still holds raw pointers. The
// raw-pointer lists are swept before anything is freed, as m_doomed is read through those
// pointers. The start and pending queues hold handles and need no sweep.
void Scene::Compact() {
    if (!m_needsCompact || m_destroying > 0)
        return;
    m_needsCompact = false;
    std::erase_if(m_live, [](Component* c) { return c->m_doomed; });
    for (auto& [type, list] : m_byType)
        std::erase_if(list.items, [](Component* c) { return c->m_doomed; });
    for (auto* list : {&m_updaters, &m_fixedUpdaters, &m_lateUpdaters})
        std::erase_if(*list, [](Component* c) { return c->m_doomed; });
    // Free doomed components of surviving objects, then doomed objects (their components go with them).
    for (auto& g : m_objects) {
        if (g->m_doomed)
            continue;
        std::erase_if(g->m_components, [](const std::unique_ptr<Component>& c) { return c->m_doomed; });
    }
    // Doomed objects are moved aside first, so m_objects holds only survivors by the time
    // destructors run.
    std::vector<std::unique_ptr<GameObject>> dead;
    for (auto& g : m_objects)
        if (g->m_doomed)
            dead.push_back(std::move(g));
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& g) { return !g; });
    // Children were detached from the doomed parents' lists only at the root; clear links before freeing.
    for (auto& g : dead) {
        g->m_children.clear();
        g->m_parent = nullptr;
    }
    Transform::HierarchyChanged();
    dead.clear();
}

// Runs the callbacks at once instead of at the end of the frame. The memory is freed before
// returning, unless the call comes from inside another destruction.
void Scene::DestroyImmediate(GameObject* object, DestroyReason reason) {
    if (!object || object->m_doomed)
        return;
    MarkPending(object);
    DestroyTree(*object, reason);
    // A destruction callback that frees a template (a released asset) must not free what the outer
    // destruction is still walking: the outermost one compacts.
    if (m_destroying == 0)
        Compact();
}

void Scene::MarkPersistent(GameObject* root) {
    if (!root)
        return;
    if (root->m_parent) {
        Log::Warn("scene", "Only root objects survive scene changes: '{0}' is not a root", root->m_name);
        return;
    }
    // Marking the root is enough, since Teardown looks only at roots and destroys or keeps whole
    // trees.
    root->m_persistent = true;
}

// Returns the earliest created match, because m_objects is kept in creation order. Inactive
// objects and those awaiting destruction are not found.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& g : m_objects)
        if (g->m_inScene && !g->m_doomed && !g->m_pendingDestroy && g->m_activeInHierarchy && g->m_tag == tag)
            return g.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& g : m_objects)
        if (g->m_inScene && !g->m_doomed && !g->m_pendingDestroy && g->m_activeInHierarchy && g->m_tag == tag)
            out.push_back(g.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    // For "ui/panel/icon" this is "ui", and the rest passed on below is "panel/icon". Without a
    // slash the whole path is the root's name.
    std::string_view first = path.substr(0, path.find('/'));
    for (auto& g : m_objects) {
        if (!g->m_inScene || g->m_doomed || g->m_parent || !g->m_activeInHierarchy || g->m_name != first)
            continue;
        if (first.size() == path.size())
            return g.get();
        // A miss moves on to the next root, since several roots may share the same name.
        if (GameObject* hit = g->Find(path.substr(first.size() + 1)))
            return hit;
    }
    return nullptr;
}

// Returns a fresh list, so callers can destroy roots while looping over it.
std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& g : m_objects)
        if (g->m_inScene && !g->m_doomed && !g->m_parent)
            out.push_back(g.get());
    return out;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (auto& g : m_objects)
        n += g->m_inScene && !g->m_doomed;
    return n;
}

void Scene::ApplicationPause(bool paused) {
    for (size_t i = 0; i < m_live.size(); ++i) {
        Component* c = m_live[i];
        // Awake is the only requirement, so components that are currently disabled or on inactive
        // objects are told as well.
        if (c->m_awoken && !c->m_doomed)
            c->OnApplicationPause(paused);
    }
}

void Scene::ApplicationQuit() {
    for (size_t i = 0; i < m_live.size(); ++i) {
        Component* c = m_live[i];
        if (c->m_awoken && !c->m_doomed)
            c->OnApplicationQuit();
    }
    // Persistent roots are included here, unlike in Teardown. Compact runs after the loop because
    // the list holds raw pointers.
    for (GameObject* g : RootObjects())
        DestroyTree(*g, DestroyReason::AppQuit);
    Compact();
}

void Scene::Teardown() {
    for (GameObject* g : RootObjects())
        if (!g->m_persistent)
            DestroyTree(*g, DestroyReason::SceneTeardown);
    Compact();
}

// Also destroys persistent roots, and ends with no objects or queued work.
void Scene::Reset() {
    for (GameObject* g : RootObjects())
        DestroyTree(*g, DestroyReason::SceneTeardown);
    Compact();
    // What is left is mainly templates, which never awoke; they are doomed directly, without
    // callbacks. The flag below must be set again because the previous Compact cleared it.
    for (auto& g : m_objects)
        g->m_doomed = true;
    m_needsCompact = true;
    Compact();
    m_objects.clear();
    m_live.clear();
    // The type entries and their predicates stay, so lists built earlier fill again as new
    // components go live.
    for (auto& [type, list] : m_byType)
        list.items.clear();
    m_updaters.clear();
    m_fixedUpdaters.clear();
    m_lateUpdaters.clear();
    m_startQueue.clear();
    m_pending.clear();
    m_spawnRoot = nullptr;
}

} // namespace platform

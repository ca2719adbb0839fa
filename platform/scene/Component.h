#pragma once
// Base of every behaviour attached to a scene object. The engine calls the virtual hooks in the frame order
// the loop keeps; components talk to each other through hubs, messages and handles.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace platform {

class GameObject;
class Transform;
class FieldVisitor;
class Collider2D;
struct Collision2D;

enum class DestroyReason { Normal, SceneTeardown, AppQuit };

// Which contact hooks a component class overrides, so the physics module calls only those that listen.
enum ContactHooks : uint8_t {
    NO_CONTACT_HOOKS = 0,
    TRIGGER_HOOKS = 1,
    COLLISION_HOOKS = 2,
    ALL_CONTACT_HOOKS = 3
};
// Which per-frame hooks a component class overrides, so the frame passes visit only those that run.
enum FrameHooks : uint8_t {
    NO_FRAME_HOOKS = 0,
    UPDATE_HOOK = 1,
    FIXED_UPDATE_HOOK = 2,
    LATE_UPDATE_HOOK = 4,
    ALL_FRAME_HOOKS = 7
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isStarted() const { return m_started; }
    bool isAwake() const { return m_awoken; }

    // Life cycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float dt) {}
    virtual void FixedUpdate(float dt) {}
    virtual void LateUpdate(float dt) {}
    virtual void OnDisable() {}
    // The object (or an ancestor, `root`) is about to be destroyed: called once, before anything of the tree
    // is marked or disabled, so that a component may still move objects out of the doomed tree.
    virtual void OnBeforeDestroy(GameObject& root) {}
    virtual void OnDestroy(DestroyReason reason) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Contacts, raised by the physics module after each step.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}

    // Designer fields: read from templates, copied on instantiate. Overrides call the base first.
    virtual void VisitFields(FieldVisitor& visitor) {}

    // Routines owned by this component. Refused (with a log line) while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllCoroutines();

    // Subscribes for the life of this component.
    template <class... A, class F> void Listen(Event<A...>& event, F&& fn) {
        m_subscriptions.push_back(event.Add(std::forward<F>(fn)));
    }
    void KeepSubscription(Subscription s) { m_subscriptions.push_back(std::move(s)); }

    // Shortcuts to the object's queries.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Registered class name ("" when unregistered).
    const std::string& TypeName() const;

    // The contact hooks this component's class overrides: every hook unless the component was made through
    // MakeComponent, AddComponent or the registry.
    uint8_t contactHooks() const { return m_contactHooks; }
    template <class T> static constexpr uint8_t ContactHooksOf();
    // The same for Update, FixedUpdate and LateUpdate.
    uint8_t frameHooks() const { return m_frameHooks; }
    template <class T> static constexpr uint8_t FrameHooksOf();

private:
    friend class Scene;
    friend class GameObject;
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false;
    bool m_doomed = false;
    bool m_queuedForStart = false;
    bool m_beforeDestroyCalled = false;
    uint8_t m_contactHooks = ALL_CONTACT_HOOKS;
    uint8_t m_frameHooks = ALL_FRAME_HOOKS;
    std::vector<Subscription> m_subscriptions;

    template <class T> friend std::unique_ptr<T> MakeComponent();
};

namespace component_detail {
// False when T's hook is Component's own; an override that cannot be named from here counts as one.
#define EMBER_OVERRIDES(T, hook, Arg)                                                                        \
    (!requires { requires std::is_same_v<decltype(&T::hook), void (Component::*)(Arg)>; })
template <class T> constexpr bool OverridesTriggerHooks() {
    return EMBER_OVERRIDES(T, OnTriggerEnter2D, Collider2D&) ||
           EMBER_OVERRIDES(T, OnTriggerStay2D, Collider2D&) ||
           EMBER_OVERRIDES(T, OnTriggerExit2D, Collider2D&);
}
template <class T> constexpr bool OverridesCollisionHooks() {
    return EMBER_OVERRIDES(T, OnCollisionEnter2D, const Collision2D&) ||
           EMBER_OVERRIDES(T, OnCollisionStay2D, const Collision2D&) ||
           EMBER_OVERRIDES(T, OnCollisionExit2D, const Collision2D&);
}
template <class T> constexpr uint8_t FrameHooksOf() {
    return uint8_t((EMBER_OVERRIDES(T, Update, float) ? UPDATE_HOOK : 0) |
                   (EMBER_OVERRIDES(T, FixedUpdate, float) ? FIXED_UPDATE_HOOK : 0) |
                   (EMBER_OVERRIDES(T, LateUpdate, float) ? LATE_UPDATE_HOOK : 0));
}
#undef EMBER_OVERRIDES
} // namespace component_detail

template <class T> constexpr uint8_t Component::ContactHooksOf() {
    return uint8_t((component_detail::OverridesTriggerHooks<T>() ? TRIGGER_HOOKS : 0) |
                   (component_detail::OverridesCollisionHooks<T>() ? COLLISION_HOOKS : 0));
}

template <class T> constexpr uint8_t Component::FrameHooksOf() {
    return component_detail::FrameHooksOf<T>();
}

// A new component of type T that knows which hooks it overrides.
template <class T> std::unique_ptr<T> MakeComponent() {
    auto c = std::make_unique<T>();
    c->m_contactHooks = Component::ContactHooksOf<T>();
    c->m_frameHooks = Component::FrameHooksOf<T>();
    return c;
}

} // namespace platform

#include "platform/scene/GameObject.h"

namespace platform {
template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
} // namespace platform

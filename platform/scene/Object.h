#pragma once
// Base of everything the scene can hold (objects and components): a run-unique id and a liveness slot that
// generation-checked handles (`Ref<T>`) resolve through, so a handle reads empty once its target is gone.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

class Object;

namespace detail {
// The liveness table behind `Object::Resolve`, visible here so that handle lookups inline (contact delivery
// and every `Ref` read go through it). Owned and grown by Object.cpp only.
struct LivenessSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
extern const LivenessSlot* g_livenessSlots;
extern size_t g_livenessSlotCount;
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run and never reused.
    uint64_t GetInstanceID() const { return m_id; }
    uint32_t LivenessSlot() const { return m_slot; }
    uint32_t LivenessGeneration() const { return m_generation; }
    // Marked for destruction; still usable until the end of the frame.
    bool IsPendingDestroy() const { return m_pendingDestroy; }

    // Resolves a (slot, generation) pair; null when the object is gone.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot == 0 || slot >= detail::g_livenessSlotCount)
            return nullptr;
        const detail::LivenessSlot& s = detail::g_livenessSlots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static size_t LiveCount();

protected:
    friend class Scene;
    bool m_pendingDestroy = false;

private:
    uint64_t m_id;
    uint32_t m_slot;
    uint32_t m_generation;
};

// Untyped part of a handle; field visitors and the template loader work on it.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) { Reset(o); }
    Object* GetObject() const { return Object::Resolve(m_slot, m_generation); }
    void Reset(const Object* o = nullptr) {
        m_slot = o ? o->LivenessSlot() : 0;
        m_generation = o ? o->LivenessGeneration() : 0;
    }
    bool IsSet() const { return m_slot != 0; }
    bool operator==(const RefBase& o) const { return m_slot == o.m_slot && m_generation == o.m_generation; }

protected:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

// Generation-checked handle: never dangles, reads null once the target is destroyed.
template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(o.Get()) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsPendingDestroy() const {
        T* p = Get();
        return p && p->IsPendingDestroy();
    }
    bool operator==(const Ref& o) const { return RefBase::operator==(o); }
    bool operator==(const T* p) const { return Get() == p; }
};

// Checked downcast of a handle.
template <class U, class T> Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

} // namespace platform

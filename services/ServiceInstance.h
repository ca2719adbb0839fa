#pragma once
// The static instance of a start-up service: set at creation (by the first instance or by every one, as the
// service's rule says), cleared when that instance goes, and back to none when the statics are reset.
#include "platform/event/Event.h"
#include "platform/scene/Object.h"

template <class T> class ServiceInstance {
public:
    ServiceInstance() {
        platform::Statics::Register([this] { m_ref = nullptr; });
    }
    T* Get() const { return m_ref.Get(); }
    // Last one wins.
    void Set(T* t) { m_ref = t; }
    // First one wins.
    void SetIfEmpty(T* t) {
        if (!m_ref)
            m_ref = t;
    }
    void Clear(const T* t) {
        if (m_ref.Get() == t)
            m_ref = nullptr;
    }

private:
    platform::Ref<T> m_ref;
};

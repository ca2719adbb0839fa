#pragma once
// Typed multicast events. Dispatch is synchronous in subscription order over a snapshot: handlers removed
// during a raise are skipped, handlers added during it wait for the next raise. Subscribing returns a
// move-only token that disconnects when destroyed, and stays safe after the event itself is gone or cleared.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

namespace detail {
struct SubscriptionCore {
    virtual ~SubscriptionCore() = default;
    virtual void Remove(uint64_t id) = 0;
};
void ReportHandlerException(const char* what);
} // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriptionCore> core, uint64_t id) : m_core(std::move(core)), m_id(id) {}
    Subscription(Subscription&& o) noexcept : m_core(std::move(o.m_core)), m_id(o.m_id) { o.m_id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Disconnect();
            m_core = std::move(o.m_core);
            m_id = o.m_id;
            o.m_id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Disconnect(); }

    void Disconnect() {
        if (m_id == 0) return;
        if (auto core = m_core.lock()) core->Remove(m_id);
        m_core.reset();
        m_id = 0;
    }
    bool Connected() const { return m_id != 0 && !m_core.expired(); }
    // Leaves the handler subscribed for good (for handlers that live as long as the process).
    void Release() {
        m_core.reset();
        m_id = 0;
    }

private:
    std::weak_ptr<detail::SubscriptionCore> m_core;
    uint64_t m_id = 0;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Add(Handler fn) {
        auto entry = std::make_shared<Entry>();
        entry->id = m_core->nextId++;
        entry->fn = std::move(fn);
        m_core->entries.push_back(entry);
        return Subscription(m_core, entry->id);
    }
    void Remove(Subscription& s) { s.Disconnect(); }
    bool HasSubscribers() const { return !m_core->entries.empty(); }
    size_t SubscriberCount() const { return m_core->entries.size(); }
    // Drops every handler; outstanding tokens become inert.
    void Clear() {
        for (auto& e : m_core->entries) e->removed = true;
        m_core = std::make_shared<Core>();
    }

    void Raise(Args... args) const {
        if (m_core->entries.empty()) return;
        auto core = m_core; // a handler may clear the event
        std::vector<std::shared_ptr<Entry>> snapshot = core->entries;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            try {
                e->fn(args...);
            } catch (const std::exception& ex) {
                detail::ReportHandlerException(ex.what());
            } catch (...) {
                detail::ReportHandlerException("unknown exception");
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        uint64_t id = 0;
        Handler fn;
        bool removed = false;
    };
    struct Core : detail::SubscriptionCore {
        std::vector<std::shared_ptr<Entry>> entries;
        uint64_t nextId = 1;
        void Remove(uint64_t id) override {
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i]->id == id) {
                    entries[i]->removed = true;
                    entries.erase(entries.begin() + long(i));
                    return;
                }
            }
        }
    };
    std::shared_ptr<Core> m_core;
};

// Class-wide state (hubs, counters, singletons) registers a reset so tests can start from defaults.
class Statics {
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

} // namespace platform

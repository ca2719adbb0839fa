/*
 * Hands each object a slot in a shared table and a generation number, which handles compare to
 * tell whether their target still exists.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace platform {
namespace detail {
const LivenessSlot* g_livenessSlots = nullptr;
size_t g_livenessSlotCount = 0;
} // namespace detail

namespace {
using Slot = detail::LivenessSlot;
struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 stands for null
    std::vector<uint32_t> free;
    uint64_t nextId = 1;
    size_t live = 0;
};
Registry& R() {
    static Registry* r = new Registry(); // outlives every static that may still hold objects at exit
    return *r;
}
} // namespace

Object::Object() {
    Registry& r = R();
    m_id = r.nextId++;
    if (!r.free.empty()) {
        m_slot = r.free.back();
        r.free.pop_back();
    } else {
        m_slot = uint32_t(r.slots.size());
        r.slots.push_back({});
        // Growing the vector may move its storage, so the pointer and count read by the inline
        // Resolve are published again.
        detail::g_livenessSlots = r.slots.data();
        detail::g_livenessSlotCount = r.slots.size();
    }
    r.slots[m_slot].object = this;
    m_generation = r.slots[m_slot].generation;
    ++r.live;
}

Object::~Object() {
    Registry& r = R();
    r.slots[m_slot].object = nullptr;
    // A handle holding generation 1 stops matching once this becomes 2, even after the slot is
    // reused.
    ++r.slots[m_slot].generation;
    r.free.push_back(m_slot);
    --r.live;
}

size_t Object::LiveCount() {
    return R().live;
}

} // namespace platform

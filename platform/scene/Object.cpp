#include "platform/scene/Object.h"

#include <vector>

namespace platform {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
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
    }
    r.slots[m_slot].object = this;
    m_generation = r.slots[m_slot].generation;
    ++r.live;
}

Object::~Object() {
    Registry& r = R();
    r.slots[m_slot].object = nullptr;
    ++r.slots[m_slot].generation;
    r.free.push_back(m_slot);
    --r.live;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    Registry& r = R();
    if (slot == 0 || slot >= r.slots.size())
        return nullptr;
    const Slot& s = r.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return R().live;
}

} // namespace platform

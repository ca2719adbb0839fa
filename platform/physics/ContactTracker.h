#pragma once
// Keeps one record per touching collider pair (several Box2D contacts of multi-shape colliders fold into
// one), filters pairs by the layer matrix and ignore list, decides one-way pass-throughs, adds the trigger
// overlaps Box2D does not make itself, and raises exits, enters and stays after each step.
#include <array>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider2D;
class Rigidbody2D;

class ContactTracker final : public b2ContactListener, public b2ContactFilter {
public:
    enum class Phase : uint8_t { None, Enter, Stay, Exit, Drop };
    struct Record {
        Ref<Collider2D> a, b;
        uint32_t idA = 0, idB = 0;
        uint64_t key = 0;
        bool trigger = false;
        bool alive = true;
        // Touching at the end of the last dispatch.
        bool wasTouching = false;
        bool enteredA = false, enteredB = false;
        Phase phase = Phase::None;
        // Live Box2D contacts of the pair that touch and are not passing through a one-way platform.
        int touching = 0;
        // Tick of the last overlap found by the wrapper's own test (pairs without a dynamic body).
        uint64_t synthTick = 0;
        // Velocity of b minus a when the pair began touching (before the solver).
        b2Vec2 beginRelative{0, 0};
        std::vector<b2Contact*> contacts;
    };

    // Box2D callbacks (inside b2World::Step, or inside fixture and body removal).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // Trigger overlaps of kinematic bodies that ask for full contacts, against static and kinematic
    // colliders.
    void Synthesize(b2World& world, const std::vector<Rigidbody2D*>& bodies, uint64_t tick);
    void Dispatch(uint64_t tick);
    // A collider about to be freed: the other side of each touching pair gets its exit now.
    void FlushExits(Collider2D& collider);

    const Record* Find(const Collider2D& a, const Collider2D& b) const;
    // Records of a collider that touched at the last step and still stand.
    template <class F> void ForEachTouching(const Collider2D& c, F&& fn) const;
    bool StillTouching(const Record& r) const;
    // Receiver-relative contact points of one side of a pair; returns how many were written.
    int FillContacts(const Record& r, bool sideA, ContactPoint2D* out, int capacity) const;

    // Layer matrix and ignored pairs (pairs by collider instance id).
    bool LayersCollide(int a, int b) const { return (m_matrix[size_t(a & 31)] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool on);
    uint32_t LayerMask(int layer) const { return m_matrix[size_t(layer & 31)]; }
    void SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;
    void ForgetIgnored(const Collider2D& c);

    void Clear();
    size_t RecordCount() const { return m_order.size(); }

private:
    Record& Obtain(Collider2D& a, Collider2D& b, bool trigger);
    void Kill(Record& r);
    void Release(uint32_t slot);
    bool ShouldPass(b2Contact* contact, Collider2D& a, Collider2D& b) const;
    // Whether the resolved collider of one side still stands and its object is active.
    bool Receives(const Record& r, bool sideA, const Collider2D* c) const;
    bool ReceivesExit(const Record& r, bool sideA, bool flushing) const;
    void Deliver(Record& r, bool sideA, Phase kind);
    // Same, with the record's colliders already resolved; returns whether any callback ran.
    bool Deliver(Record& r, bool sideA, Phase kind, Collider2D* a, Collider2D* b);

    std::vector<Record> m_records;
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_order; // live records in the order their pairs began
    std::unordered_map<uint64_t, uint32_t> m_byKey;
    std::unordered_set<b2Contact*> m_passing;
    std::array<uint32_t, 32> m_matrix{};
    std::set<std::pair<uint64_t, uint64_t>> m_ignored; // instance ids, smaller first

public:
    ContactTracker() { m_matrix.fill(~0u); }
    const Record& At(uint32_t slot) const { return m_records[slot]; }
};

} // namespace platform

#include "platform/physics/Collider2D.h"

namespace platform {
template <class F> void ContactTracker::ForEachTouching(const Collider2D& c, F&& fn) const {
    for (uint32_t slot : c.m_records) {
        const Record& r = m_records[slot];
        if (r.alive && r.wasTouching && StillTouching(r))
            fn(r, r.a.Get() == &c);
    }
}
} // namespace platform

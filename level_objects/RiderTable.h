#pragma once
// The bodies standing on a platform. Each physics step the platform marks the riders it still finds on its
// top; the ones it no longer finds are released. A catching platform attaches its riders to itself so they
// travel with it and gives them back the parent they had when caught; a platform that only watches (the
// collapsing kinds) never re-parents anyone.
#include <cstdint>
#include <map>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Transform.h"

struct CatchObject {
    uint64_t id = 0;
    platform::Ref<platform::Rigidbody2D> rigidbody;
    platform::Ref<platform::Transform> parent; // the parent at the moment of the catch
    bool hadParent = false;                    // false: the rider stood at the scene's root
    bool attached = false;                     // this table re-parented the rider
    bool marked = false;
};

class RiderTable {
public:
    // Normal thresholds against straight down: catchers and the stricter collapsing platforms.
    static constexpr float kCatchThreshold = 0.9f;
    static constexpr float kCollapseThreshold = 0.98f;

    // A touch whose normal (pointing from the rider into the platform) lies close enough to straight down.
    static bool StandsOnTop(platform::Vec2 normal, float threshold) { return -normal.y > threshold; }

    // One physics step over `platform`'s contacts. With `attachTo` set, new riders are attached to it and
    // riders already held by another catcher are left alone.
    void Scan(platform::Rigidbody2D& platform, const platform::ContactFilter2D& filter, float threshold,
              platform::Transform* attachTo);
    // Gives every rider back (or only those tagged "Player") and empties the table.
    void ReleaseAll(const platform::Transform& owner);
    void ReleasePlayers(const platform::Transform& owner);
    // The platform's tree `doomed` is about to be destroyed: every rider is handed back out of it.
    void ReleaseBeforeDestroy(const platform::Transform& owner, const platform::GameObject& doomed);

    bool empty() const { return m_objects.empty(); }
    size_t size() const { return m_objects.size(); }
    bool Holds(const platform::Rigidbody2D& body) const { return m_objects.count(body.GetInstanceID()) > 0; }
    const std::map<uint64_t, CatchObject>& objects() const { return m_objects; }

private:
    static void Release(const CatchObject& entry, const platform::Transform& owner,
                        const platform::GameObject* doomed = nullptr);
    std::map<uint64_t, CatchObject> m_objects;
};

// The level's root object, where riders go whose recorded parent is gone.
platform::Transform* LevelRootOf(const platform::Transform& t);

// Where a released rider goes: the parent it had when caught, or the level root when that parent is gone or
// belongs to `doomed` (a tree about to be destroyed). False when the level itself goes: the rider goes with
// it and stays where it is.
bool ReturnParent(const CatchObject& entry, const platform::Transform& owner,
                  const platform::GameObject* doomed, platform::Transform*& to);

/*
 * Builds the JSON list of platforms that the runner puts into its state summary and trace lines.
 * Summary calls AddRows once for each component type, so rows are grouped by kind and not by place
 * in the level. AddRows writes the shared columns, and the small function passed with each kind
 * adds what only that kind can tell. The scene is searched again on every call and nothing is kept
 * between calls.
 */
#include "level_objects/PlatformState.h"

#include <nlohmann/json.hpp>

#include "level_objects/MovingPlatform.h"
#include "level_objects/ObjectIslandScale.h"
#include "level_objects/ObjectPlatformCollapsible.h"
#include "level_objects/ObjectPlatformScaleUpDown.h"
#include "level_objects/STMovingPlatform.h"
#include "platform/app/Runner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {

// The words tell what the platform does in a state and differ from the enumerator names: Awake
// reads "shaking" and Show reads "gone". Scripts that read the output depend on these exact words.
// A value outside the four cases reads "idle".
const char* StateName(ObjectPlatformCollapsible::State s) {
    switch (s) {
    case ObjectPlatformCollapsible::State::Idle:
        return "idle";
    case ObjectPlatformCollapsible::State::Awake:
        return "shaking";
    case ObjectPlatformCollapsible::State::Show:
        return "gone";
    case ObjectPlatformCollapsible::State::Hide:
        return "returning";
    }
    return "idle";
}

// One row per platform of type T, in the scene's order: its kind, name and position, then what `describe`
// adds.
template <class T, class F> void AddRows(nlohmann::json& list, const char* kind, F&& describe) {
    for (const T* c : Scene::Get().FindObjectsOfType<T>()) {
        const Vec3 p = c->transform().position();
        // The JSON object keeps its keys sorted by name, so the order of writing does not show in
        // the output. A collapsing platform at (3, 1.5) gives kind, name, solid, state, x and y. A
        // key that `describe` sets again replaces the shared one.
        nlohmann::json row = {{"kind", kind}, {"name", c->gameObject().name()}, {"x", p.x}, {"y", p.y}};
        describe(*c, row);
        list.push_back(std::move(row));
    }
}

nlohmann::json Summary() {
    // Made an array explicitly, so a level without platforms gives an empty list and not null.
    nlohmann::json list = nlohmann::json::array();
    AddRows<PathMover>(list, "path", [](const PathMover& m, nlohmann::json& row) {
        row["moving"] = m.Started();
        row["node"] = m.current();
        row["nextNode"] = m.next();
    });
    // Tweened movers report no nodes, unlike path movers, so a reader must look at the kind before
    // asking for a key.
    AddRows<STMovingPlatform>(
        list, "tweened", [](const STMovingPlatform& m, nlohmann::json& row) { row["moving"] = m.Started(); });
    AddRows<ObjectPlatformCollapsible>(list, "collapsing",
                                       [](const ObjectPlatformCollapsible& p, nlohmann::json& row) {
                                           row["state"] = StateName(p.state());
                                           row["solid"] = p.solid();
                                       });
    AddRows<ObjectPlatformJumpDeactive>(
        list, "breaking",
        [](const ObjectPlatformJumpDeactive& p, nlohmann::json& row) { row["solid"] = p.solid(); });
    AddRows<ObjectPlatformScaleUpDown>(
        list, "spreading",
        [](const ObjectPlatformScaleUpDown& p, nlohmann::json& row) { row["targetNode"] = p.targetIndex(); });
    AddRows<ObjectIslandInfinityChild>(list, "endless",
                                       [](const ObjectIslandInfinityChild& p, nlohmann::json& row) {
                                           row["moving"] = p.moving();
                                           row["targetNode"] = p.targetIndex();
                                       });
    return list;
}

} // namespace

namespace PlatformState {
void Install() {
    // The function itself is handed over, not a list built now, so the rows can be made afresh
    // whenever the runner asks.
    Runner::SetStateField("platforms", Summary);
    Runner::SetTraceField("platforms", Summary);
}
} // namespace PlatformState

/*
 * Builds one JSON object with an array for each kind of hazard and hands the builder to the runner
 * for its state and its trace. Every call searches the scene anew and keeps nothing between calls,
 * so a row shows the values of that moment. The hazards are only read, through const references.
 */
#include "level_objects/HazardState.h"

#include <nlohmann/json.hpp>

#include "level_objects/ObjectCar.h"
#include "level_objects/ObjectCloudFan.h"
#include "level_objects/ObjectFlaxFall.h"
#include "level_objects/ObjectLaser.h"
#include "level_objects/ObjectLava.h"
#include "level_objects/ObjectMace.h"
#include "level_objects/ObjectWater.h"
#include "platform/app/Runner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {

// Each row starts with the object's name and world x, and `describe` adds the keys of its kind; a
// laser's row ends up with name, x, on and angle. A kind with no objects gives an empty array, so
// its key is still there.
template <class T, class F> nlohmann::json ListOf(F&& describe) {
    nlohmann::json list = nlohmann::json::array();
    for (const T* c : Scene::Get().FindObjectsOfType<T>()) {
        nlohmann::json row = {{"name", c->gameObject().name()}, {"x", c->transform().position().x}};
        describe(*c, row);
        list.push_back(std::move(row));
    }
    return list;
}

nlohmann::json Summary() {
    nlohmann::json h = nlohmann::json::object();
    h["crushers"] = ListOf<MaceCrusher>([](const MaceCrusher& c, nlohmann::json& row) {
        row["atRest"] = c.atRest();
        // A head height of 0 can also mean that the crusher has no body set.
        row["headY"] = c.m_body ? c.m_body->position().y : 0.f;
    });
    h["lasers"] = ListOf<LaserEmitter>([](const LaserEmitter& l, nlohmann::json& row) {
        row["on"] = l.actived();
        row["angle"] = l.transform().eulerAngles().z;
    });
    h["lava"] = ListOf<LavaPool>([](const LavaPool& p, nlohmann::json& row) {
        row["holdsHero"] = p.held().holding();
        row["killing"] = p.killing();
    });
    h["water"] = ListOf<ObjectWater>(
        [](const ObjectWater& w, nlohmann::json& row) { row["holdsHero"] = w.held().holding(); });
    h["fallingSpikes"] = ListOf<FlaxFallSpike>(
        [](const FlaxFallSpike& s, nlohmann::json& row) { row["fallen"] = s.IsFall(); });
    h["fans"] = ListOf<ObjectCloudFan>(
        [](const ObjectCloudFan& f, nlohmann::json& row) { row["active"] = f.active(); });
    h["carts"] = ListOf<ObjectCar>([](const ObjectCar& c, nlohmann::json& row) {
        // This is a local position, unlike the row's world x, and reads 0 without a truckle.
        row["cartX"] = c.m_truckle ? c.m_truckle->transform().localPosition().x : 0.f;
        row["listening"] = c.listening();
    });
    return h;
}

} // namespace

namespace HazardState {
void Install() {
    // Both calls get the function itself, not a finished summary.
    Runner::SetStateField("hazards", Summary);
    Runner::SetTraceField("hazards", Summary);
}
} // namespace HazardState

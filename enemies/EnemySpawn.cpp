/*
 * Makes a placed copy of a template found by its address, giving up with null at the first step
 * that fails.
 */
#include "enemies/EnemySpawn.h"

#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

GameObject* EnemySpawn::At(const AssetRef& address, GameObject* parent, Vec3 position,
                           std::optional<Quat> rotation, bool active) {
    if (address.empty())
        return nullptr;
    const GameObject* source = Templates::Get(address.address);
    if (!source)
        return nullptr;
    InstantiateOptions options;
    options.parent = parent;
    options.sceneRoot = parent == nullptr;
    options.worldPosition = position;
    options.rotation = rotation;
    options.active = active;
    GameObject* g = Instantiate(*source, options);
    // Set on the copy as well, so it ends in the state asked for.
    if (g)
        g->SetActive(active);
    return g;
}

/*
 * Keeps a limited number of template copies alive. A timer or a matching trigger event leads to
 * Spawn, which adds each copy to one list; copies leave that list when their death is announced,
 * when the kill zone catches them, or when the list is pruned before counting. With a key set, the
 * timer stays idle.
 */
#include "level_objects/ObjectSpawner.h"

#include <algorithm>

#include "level/GameController.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

void ObjectSpawner::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_maxAmount", m_maxAmount);
    v.Field("m_spawnDuration", m_spawnDuration);
    v.Field("m_objectToSpawn", m_objectToSpawn);
    v.Field("m_spawnPoint", m_spawnPoint);
}

void ObjectSpawner::Start() {
    m_spawnedObjects.clear();
    // Only the switching on of the key spawns; its switching off is ignored.
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state, const Ref<GameObject>&) {
        if (!m_key.empty() && key == m_key && state)
            Spawn();
    });
    Listen(GameController::monsterDeadEvent, [this](const Ref<GameObject>& dead) { Forget(dead.Get()); });
}

// Copies destroyed by anything else (a hazard, the fall-off net) leave the list too, so a full spawner
// never waits for a death that will not be announced.
std::vector<Ref<GameObject>>& ObjectSpawner::SpawnedObjectList() {
    std::erase_if(m_spawnedObjects, [](const Ref<GameObject>& c) { return !c || c.IsPendingDestroy(); });
    return m_spawnedObjects;
}

// Takes the copy off the list without destroying it; that is left to the caller.
bool ObjectSpawner::Forget(const GameObject* copy) {
    if (!copy)
        return false;
    auto it = std::find_if(m_spawnedObjects.begin(), m_spawnedObjects.end(),
                           [copy](const Ref<GameObject>& c) { return c.Get() == copy; });
    if (it == m_spawnedObjects.end())
        return false;
    m_spawnedObjects.erase(it);
    return true;
}

void ObjectSpawner::Update(float dt) {
    if (!m_key.empty())
        return;
    m_timer += dt;
    if (m_timer < m_spawnDuration)
        return;
    // Restarts even if Spawn finds the list full, so with a duration of 5 a freed place may wait
    // up to 5 seconds.
    m_timer = 0;
    Spawn();
}

void ObjectSpawner::Spawn() {
    const GameObject* source = Templates::Get(m_objectToSpawn.address);
    // Counting through SpawnedObjectList drops dead copies first, so they do not use up
    // m_maxAmount.
    if (!source || int(SpawnedObjectList().size()) >= m_maxAmount)
        return;
    InstantiateOptions options;
    options.parent = gameObject().parent();
    options.worldPosition = m_spawnPoint ? m_spawnPoint->transform().position() : transform().position();
    options.rotation = Quat();
    if (GameObject* copy = Instantiate(*source, options)) {
        copy->SetActive(true);
        m_spawnedObjects.emplace_back(copy);
    }
}

void ObjectSpawnerDestroyer::Awake() {
    // The kill zone has to sit below its spawner in the hierarchy; otherwise it does nothing.
    m_spawner = GetComponentInParent<ObjectSpawner>();
}

void ObjectSpawnerDestroyer::OnTriggerEnter2D(Collider2D& other) {
    ObjectSpawner* spawner = m_spawner.Get();
    if (!spawner)
        return;
    // A copy's collider may sit on a child of the copy.
    for (GameObject* g = &other.gameObject(); g; g = g->parent())
        if (spawner->Forget(g)) {
            // Reached only for an object that was on the list, so other things entering the zone
            // are left alone.
            Destroy(g);
            return;
        }
}

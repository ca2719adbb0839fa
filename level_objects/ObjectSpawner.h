#pragma once
// Creates copies of a template at a point, on a timer or on its key, keeping at most m_maxAmount alive;
// ObjectSpawnerDestroyer is the kill zone under it that removes the copies that reach it.
#include <string>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectSpawner : public platform::Component {
public:
    std::string m_key; // empty: spawn on the timer
    int m_maxAmount = 3;
    float m_spawnDuration = 5; // seconds
    platform::AssetRef m_objectToSpawn;
    platform::Ref<platform::GameObject> m_spawnPoint;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void Update(float dt) override;

    // The copies alive.
    std::vector<platform::Ref<platform::GameObject>>& SpawnedObjectList();
    void SetSpawnedObjectList(std::vector<platform::Ref<platform::GameObject>> list) {
        m_spawnedObjects = std::move(list);
    }
    void Spawn();
    // Takes a copy off the list; false when it is not one of this spawner's.
    bool Forget(const platform::GameObject* copy);

private:
    float m_timer = 0;
    std::vector<platform::Ref<platform::GameObject>> m_spawnedObjects;
};

class ObjectSpawnerDestroyer : public platform::Component {
public:
    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
    platform::Ref<ObjectSpawner> m_spawner;
};

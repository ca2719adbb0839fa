#pragma once
// A coin burst: when its object is enabled it scatters m_numberCoin loose coins over its box, optionally
// pulls them to the hero after 2 s, and credits each coin the hero touches.
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

struct CollisionData;

class STObjectCoinPhysics : public platform::Component {
public:
    static constexpr float PULL_DELAY = 2;       // seconds
    static constexpr float PULL_FRACTION = 0.2f; // of the remaining distance per frame
    static constexpr const char* EFFECT_CHILD = "effect-collect-coin";
    static constexpr const char* TEXT_CHILD = "text-coins-game";

    int m_valueCoins = 5;
    int m_numberCoin = 10;
    bool m_autoCollect = false;
    platform::AssetRef m_coinObject;
    platform::Ref<platform::BoxCollider2D> m_collider;
    std::string m_audioCollect = "collect-coin";

    static void Reflect(platform::TypeBuilder<STObjectCoinPhysics>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void Update(float dt) override;

    void UpdateCoin(int coin);
    void OnCoinTriggerEnter(CollisionData data);

    // Units one burst coin credits: never 0, so a burst still pays after the coin upgrade.
    int UnitsPerCoin() const;
    const std::vector<platform::Ref<platform::GameObject>>& coins() const { return m_coins; }

protected:
    platform::Routine IBurst(bool physicsSteps);
    std::vector<platform::Ref<platform::GameObject>> m_coins;
    platform::Ref<platform::GameObject> m_player;
    bool m_activeCollect = false;
};

// The same burst started by a key on the trigger bus, at most m_maxDrop times.
class STObjectCoinPhysicsSpawner : public STObjectCoinPhysics {
public:
    std::string m_key;
    int m_maxDrop = 1;

    STObjectCoinPhysicsSpawner() {
        m_valueCoins = 100;
        m_numberCoin = 10;
    }
    static void Reflect(platform::TypeBuilder<STObjectCoinPhysicsSpawner>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override {}

    void OnTrigger(const std::string& key, bool state);
    void UpdateKey(std::string key) { m_key = std::move(key); }

    int drops() const { return m_dropCounter; }

private:
    int m_dropCounter = 0;
    bool m_dropped = false;
};

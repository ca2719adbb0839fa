#pragma once
// A coin a monster throws out when it dies: it bounces to rest and goes to the hero's coins when he
// touches it.
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class STMonsterLoot : public platform::Component {
public:
    int m_coins = 1; // level coins, in units
    platform::AssetRef m_audioCollect;
    float m_pickupDelay = 0.4f; // seconds after it appears before it can be taken, so it is seen to fly

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    double m_readyTime = 0;
    bool m_taken = false;
    void TryTake(const platform::Collider2D& other);
};

#pragma once
// A coin placed in the level: the hero takes it on contact, the magnet draws it in.
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class ObjectCoin : public platform::Component {
public:
    static constexpr float FOLLOW_FRACTION = 0.2f; // of the remaining distance per frame

    platform::Ref<platform::GameObject> m_effect;
    platform::Ref<platform::GameObject> m_text;
    std::string m_audioCollect = "collect-coin";

    static void Reflect(platform::TypeBuilder<ObjectCoin>& b);
    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { m_stop = false; }
    void Update(float dt) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    void OnReadyPlay() { m_stop = false; }
    void DoTrigger();

    bool stopped() const { return m_stop; }
    bool attracted() const { return bool(m_target); }

private:
    bool m_stop = true;
    bool m_collected = false;
    platform::Ref<platform::GameObject> m_target;
};

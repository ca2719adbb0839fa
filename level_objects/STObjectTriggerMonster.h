#pragma once
// A monster wave: its monsters wait hidden until its key arrives, then each comes out of a portal; when
// the last of them is gone it sends the key of the next wave.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class STObjectTriggerMonster : public platform::Component {
public:
    std::string m_key;
    std::string m_nextWaveKey;
    float m_readySpawnTime = 2; // seconds: half for the portal, half for the monster to grow
    std::vector<platform::Ref<platform::GameObject>> m_monsters;
    platform::AssetRef m_portalTemplate;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void Update(float dt) override;

    bool started() const { return m_actived; }
    size_t monstersLeft() const { return m_realMonsters.size(); }

private:
    void Begin();
    void Gone(const platform::GameObject* monster);
    platform::Routine IClosePortals();
    bool m_actived = false;
    bool m_cleared = false;
    std::vector<platform::Ref<platform::GameObject>> m_portals;
    std::vector<platform::Ref<platform::GameObject>> m_realMonsters;
};

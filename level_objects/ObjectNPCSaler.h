#pragma once
// The seller: greets the hero once, opens the trader's shop once, and leaves the level with a puff when the
// shop it opened is closed.
#include "level_objects/ObjectNPC.h"
#include "platform/template/FieldVisitor.h"

class ObjectNPCSaler : public ObjectNPC {
public:
    platform::AssetRef m_fxExplosion; // the farewell effect
    std::string m_audioHello, m_audioWelcome, m_audioBye;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectNPCSaler>& t);
    void Awake() override;
    void PlayerIn(platform::Collider2D& other) override;
    // Opens the trader shop; only once.
    void OpenShop();
    bool opened() const { return m_opened; }

private:
    void Leave();
    bool m_opened = false;
    bool m_shopOpen = false; // this seller's shop is the one on screen
};

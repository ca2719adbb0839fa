#pragma once
// The range trigger on a monster's child: tells the monster when the hero's body (not its feet) comes in
// and goes out.
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class STMonsterActiveRange : public platform::Component {
public:
    // The hero's body collider sits at least this high over its feet; lower colliders are its feet.
    static constexpr float BODY_OFFSET_Y = 0.5f;

    // The monster it reports to; its parent when unset (an area left standing in the level names it).
    platform::Ref<platform::GameObject> m_monster;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override { v.Field("m_monster", m_monster); }

private:
    void Relay(platform::Collider2D& other, const char* method);
};

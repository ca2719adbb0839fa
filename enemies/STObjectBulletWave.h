#pragma once
// The ground wave a landing bullet raises: pairs of damaging pieces strike outward from the landing point,
// one pair every 0.2 s, each dangerous for 0.1 s; the pieces stay in view afterwards.
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class STObjectBulletWave : public platform::Component {
public:
    static constexpr float STRIKE_SECONDS = 0.1f;
    static constexpr float SOUND_DISTANCE = 10;

    platform::Ref<platform::Transform> m_left, m_right; // the anchors of the two arms
    platform::AssetRef m_effect;                        // one piece: a collider with contact damage
    float m_effectDistance = 1;                         // metres between pieces
    platform::AssetRef m_audioExplode;

    void Init(int maxChild);
    int childCount() const { return m_childCount; }

    void VisitFields(platform::FieldVisitor& v) override;

private:
    int m_childCount = 0;
    platform::Routine ISpreadOut();
};

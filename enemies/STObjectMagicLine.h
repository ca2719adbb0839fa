#pragma once
// A tether beam from a point to a summoned monster: it grows to its length, follows its start and shrinks
// away when that monster dies.
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

class STObjectMagicLine : public platform::Component {
public:
    float m_spreadOutTime = 1;   // seconds to grow
    float m_spreadInTime = 0.5f; // seconds to shrink away

    void Init(platform::Transform* start, platform::Transform* end);
    float targetScaleX() const { return m_targetScaleX; }

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Transform> m_start, m_end;
    float m_baseScaleY = 1;
    float m_targetScaleX = 0;
    platform::TweenHandle m_tween;

    void Grow();
    void Shrink();
    void SetLength(float x);
};

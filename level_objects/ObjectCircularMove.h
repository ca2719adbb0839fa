#pragma once
// Pieces that fly into place along an arc once the hero enters their zone: each piece waits hidden at its
// start and comes to rest at the place the level put it. A zone fires once.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class ObjectCircularMove : public platform::Component {
public:
    float m_speed = 0;
    bool m_clockwise = false;
    float m_centerOffset = 3;
    platform::Vec3 localStartPos{1, 1, 1};

    bool actived() const { return m_actived; }
    platform::Vec3 startPosition() const { return m_startPosition; }
    platform::Vec3 endPosition() const { return m_endPosition; }

    void Awake() override;
    void Update(float dt) override;
    void StartMove();
    void UpdateParams(platform::Vec3 start, float speed, float offset, bool clockwise);
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Vec3 m_startPosition, m_endPosition;
    float m_slerpTime = 0;
    bool m_actived = false;
};

class ObjectCircularMoveTrigger : public platform::Component {
public:
    std::vector<platform::Ref<ObjectCircularMove>> m_childs;
    bool m_childUseMyParams = false;
    bool m_clockwise = false;
    float m_speed = 3;
    float m_centerOffset = 3;
    platform::Vec3 startPos;

    bool actived() const { return m_actived; }
    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    bool m_actived = false;
};

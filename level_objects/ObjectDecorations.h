#pragma once
// Decoration that takes no part in play: a sign arrow, a tether stretched between two points, remains
// left behind by a destroyed object, and a designer's note hidden in play.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class ObjectArrow : public platform::Component {
public:
    float m_angle = 0; // degrees
    platform::Ref<platform::GameObject> m_arrow;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override { UpdateAngle(); }
    void UpdateAngle();
};

class ObjectMagicTrail : public platform::Component {
public:
    static constexpr float TURN_SPEED = 700; // degrees per second

    platform::Ref<platform::GameObject> m_start, m_end;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

private:
    float m_baseScaleY = 1;
};

class ObjectDummy : public platform::Component {
public:
    platform::AssetRef dummyObject;

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;

private:
    bool m_isQuitting = false;
};

class ObjectNote : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<ObjectNote>& b);
    void Start() override;
    void UpdateText(std::string text);
    void UpdateLines(std::vector<std::string> lines);
};

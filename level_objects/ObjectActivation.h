#pragma once
// A group of level objects hidden when the level starts that appears, once, when its key arrives with true:
// all at once or one after another, each scaling up or hopping into place.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/Ease.h"

class ObjectActivation : public platform::Component {
public:
    enum class ActivationType { Immediate = 0, Continuous = 1 };
    enum class ChildAppearance { ScaleUp = 0, MoveUp = 1 };

    std::string m_key;
    ActivationType m_activationType = ActivationType::Immediate;
    ChildAppearance m_childAppearance = ChildAppearance::ScaleUp;
    std::vector<platform::Ref<platform::GameObject>> m_objects;
    float m_delaySpawnTime = 0.05f;      // seconds between objects when continuous
    float m_childAppearanceTime = 0.25f; // seconds
    float m_childJumpHeight = 2;         // metres

    void VisitFields(platform::FieldVisitor& v) override;
    void Awake() override;

    bool shown() const { return m_actived; }

private:
    platform::Routine IHide();
    platform::Routine IShow();
    void ShowOne(platform::GameObject& obj);
    bool m_actived = false;
};

EMBER_ENUM_NAMES(ObjectActivation::ActivationType, {"Immediate", 0}, {"Continuous", 1})
EMBER_ENUM_NAMES(ObjectActivation::ChildAppearance, {"ScaleUp", 0}, {"MoveUp", 1})

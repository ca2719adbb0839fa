#pragma once
// A cutscene's tint: each time it is enabled, its pictures fade to one colour.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Drawable;
}

class ChangeBackgroundColor : public platform::Component {
public:
    platform::Color m_targetColor = platform::Color::White();
    float m_changeTime = 1; // seconds
    std::vector<platform::Ref<platform::Drawable>> m_renderers;

    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;
};

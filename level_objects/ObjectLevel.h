#pragma once
// A text in the level showing its title: "Boss", "Bonus", "Tutorial" or "Level N".
#include "platform/scene/Component.h"

namespace platform {
class TextRenderer;
}

class ObjectLevel : public platform::Component {
public:
    platform::Ref<platform::TextRenderer> m_text;

    void VisitFields(platform::FieldVisitor& v) override;
    void Start() override;
};

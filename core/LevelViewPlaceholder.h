#pragma once
// Stands in for the level view until levels can be played: says which level would load and offers the way
// back home.
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
class Text;
}

class LevelViewPlaceholder : public platform::Component {
public:
    platform::Ref<platform::Text> m_label;

    void OnEnable() override;
    void OnHome();
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<LevelViewPlaceholder>& t);
};

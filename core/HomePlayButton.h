#pragma once
// The home view's play and level buttons until the full home screen exists: starts the player's frontier
// level, skips it after a rewarded video, and shows the totals.
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
class Text;
}

class HomePlayButton : public platform::Component {
public:
    platform::Ref<platform::Text> m_totals;

    void OnEnable() override;
    void OnPlay();
    void OnSkip();
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<HomePlayButton>& t);
};

#pragma once
// A hero look-alike shown and hidden by its timeline: it puts on the player's skin each time it is enabled
// and follows every skin change.
#include <string>

#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class SkeletonAnimation;
}

class PlayerStickDummy : public platform::Component {
public:
    bool m_syncSkin = true;
    platform::Ref<platform::SkeletonAnimation> m_skeleton; // empty: the one on this object

    void Awake() override;
    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void OnChangeSkin(const std::string& skin);
};

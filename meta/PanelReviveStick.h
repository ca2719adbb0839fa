#pragma once
// The revive panel a death without hearts opens: the offer with the hero on it, in the current skin.
#include "meta/PanelRevive.h"

namespace platform {
class Image;
class SkeletonGraphic;
} // namespace platform

class PanelReviveStick : public PanelRevive {
public:
    platform::Ref<platform::SkeletonGraphic> m_characterSkeleton;
    // The hero's picture, for a panel without a hero figure.
    platform::Ref<platform::Image> m_avatar;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PanelReviveStick>& t);
};

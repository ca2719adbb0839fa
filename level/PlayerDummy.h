#pragma once
// A look-alike of the hero in a cutscene: one frame after it starts it wears the player's skin (the trial
// skin while one is on trial), and follows every skin change after that.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class SkeletonAnimation;
}

class PlayerDummy : public platform::Component {
public:
    bool m_syncSkin = true;
    platform::Ref<platform::SkeletonAnimation> m_skeleton; // empty: the one on this object

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void OnChangeSkin(const std::string& newSkin);

    // Wears `skin` on the look-alike's skeleton when it follows the player's skin.
    static void Wear(platform::SkeletonAnimation* skeleton, bool sync, const std::string& skin);

private:
    platform::Routine IApplySkin();
};

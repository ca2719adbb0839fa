#pragma once
// The V-shaped mask of the newer view change: covers ("in") or uncovers ("out") with its animation, fades
// the music out while covering and back in after uncovering, and plays a transition sound.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Image;
}
class SceneTransition;

class MaskVController : public platform::Component {
public:
    platform::Ref<SceneTransition> m_sceneTransition;
    platform::Ref<platform::Image> m_mask;
    platform::Ref<platform::Image> m_bg;
    platform::Ref<platform::Image> m_vImage;
    float m_resumeMusicDuration = 1.5f; // seconds of the music fade back in
    // Seconds of the "in" and "out" animations: their last frame reports the end.
    float m_animationDuration = 0.5f;
    platform::AssetRef m_audioIn; // clip names
    platform::AssetRef m_audioOut;

    void VisitFields(platform::FieldVisitor& v) override;

    // "in" covers, "out" uncovers.
    void TriggerMask(const std::string& key);
    void ShowHideChild(bool toShow, bool toShowVFake);
    // The ends of the "in" and "out" animations.
    void MaskCloseComplete();
    void MaskOpenComplete();

private:
    platform::Routine IPlay(bool closing);
    void FadeMusic(float to, float duration);

    platform::TweenHandle m_adjustMusicVolumeTween;
    platform::Ref<platform::GameObject> m_currentSound;
    platform::RoutineHandle m_animation;
};

/*
 * Runs the timed cover and uncover of the screen and the music fade that goes with them.
 * TriggerMask sets the starting look of the images and starts a coroutine, which after the
 * animation time calls the matching completion method; that one tells the overlay and sets the
 * final look.
 */
#include "level/MaskVController.h"

#include "core/GameConfigObject.h"
#include "core/SoundManager.h"
#include "level/SceneTransition.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {
constexpr float MUSIC_OUT_SECONDS = 0.5f;

// Changes only the alpha, so the image keeps its tint.
void SetAlpha(const Ref<Image>& image, bool shown) {
    if (Image* i = image.Get()) {
        Color c = i->color;
        c.a = shown ? 1.f : 0.f;
        i->color = c;
    }
}
} // namespace

void MaskVController::VisitFields(FieldVisitor& v) {
    v.Field("m_sceneTransition", m_sceneTransition);
    v.Field("m_mask", m_mask);
    v.Field("m_bg", m_bg);
    v.Field("m_vImage", m_vImage);
    v.Field("m_resumeMusicDuration", m_resumeMusicDuration);
    v.Field("m_animationDuration", m_animationDuration);
    v.Field("m_audioIn", m_audioIn);
    v.Field("m_audioOut", m_audioOut);
}

void MaskVController::TriggerMask(const std::string& key) {
    // Stops a run still waiting, so its completion is not reported in the middle of the new one.
    m_animation.Stop();
    // Any key other than "in" uncovers.
    const bool closing = key == "in";
    ShowHideChild(true, !closing);
    m_animation = StartCoroutine(IPlay(closing));
    // The music goes down in both directions; only MaskOpenComplete brings it back up.
    FadeMusic(0, MUSIC_OUT_SECONDS);
    if (GameObject* sound = m_currentSound.Get())
        Destroy(sound);
    // Each direction plays the clip named for the other one.
    const AssetRef& clip = closing ? m_audioOut : m_audioIn;
    m_currentSound = clip.empty() ? nullptr : SoundManager::PlaySound(AssetName(clip), false, false);
}

Routine MaskVController::IPlay(bool closing) {
    co_await RealSeconds(m_animationDuration);
    if (closing)
        MaskCloseComplete();
    else
        MaskOpenComplete();
}

void MaskVController::FadeMusic(float to, float duration) {
    // One fade at a time: the old one is killed and the new one starts from the present volume, so
    // a change of direction makes no jump.
    m_adjustMusicVolumeTween.Kill();
    m_adjustMusicVolumeTween = Tweens::Virtual(SoundManager::GetCurrentMusicVolume(), to, duration,
                                               [](float v) { SoundManager::AdjustVolumeMusic(v); })
                                   .SetUpdate(UpdateMode::Unscaled)
                                   .SetTarget(gameObject().GetInstanceID());
}

void MaskVController::ShowHideChild(bool toShow, bool toShowVFake) {
    SetAlpha(m_mask, toShow);
    SetAlpha(m_bg, toShow);
    SetAlpha(m_vImage, toShowVFake);
}

void MaskVController::MaskCloseComplete() {
    if (SceneTransition* overlay = m_sceneTransition.Get())
        overlay->MaskVCloseComplete();
    ShowHideChild(true, true);
}

void MaskVController::MaskOpenComplete() {
    if (SceneTransition* overlay = m_sceneTransition.Get())
        overlay->MaskVOpenComplete();
    ShowHideChild(false, false);
    FadeMusic(1, m_resumeMusicDuration);
}

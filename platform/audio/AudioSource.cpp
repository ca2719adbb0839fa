/*
 * Plays one clip on one mixer voice and keeps that voice in step with the component. Play works
 * out the gain and stores the voice id; each Refresh then renews gain and pause from the listener
 * it is given, and drops the id once the sound is over. Disabling or destroying the component
 * stops the voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

namespace platform {

// With limits 2 and 10, a distance of 4 gives 1 - 2/8 = 0.75. Equal limits never reach the
// division, because one of the two tests has already returned.
float AudioSource::Attenuation(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance)
        return 1.f;
    if (distance >= maxDistance)
        return 0.f;
    return 1.f - (distance - minDistance) / (maxDistance - minDistance);
}

float AudioSource::GainFor(const Vec2* listener) const {
    float gain = Math::Clamp01(volume);
    float blend = Math::Clamp01(spatialBlend);
    if (blend > 0) {
        float heard = listener ? Attenuation(Vec2::Distance(transform().position().xy(), *listener),
                                             minDistance, maxDistance)
                               : 0.f;
        // The blend sets how much distance counts: heard at 0.2 with a blend of 0.5, the factor is
        // 0.6.
        gain *= Math::Lerp(1.f, heard, blend);
    }
    return gain;
}

void AudioSource::Play() {
    // Runs before the checks, so a Play that is then refused still ends the earlier sound.
    Stop();
    if (!clip || gameObject().isTemplate() || !isActiveAndEnabled() || IsPendingDestroy())
        return;
    AudioListener* l = AudioListener::Current();
    Vec2 at = l ? l->transform().position().xy() : Vec2{};
    m_gain = GainFor(l ? &at : nullptr);
    // Started held when the listener is paused, so not one block sounds before the hold.
    m_voice = AudioMixer::Get().Play(clip, loop, m_gain, channel == AudioChannel::Music,
                                     AudioListener::IsPaused() && !ignoreListenerPause);
}

void AudioSource::Stop() {
    if (m_voice.IsSet())
        AudioMixer::Get().Stop(m_voice);
    m_voice = {};
    m_paused = false;
    m_gain = 0;
}

void AudioSource::Pause() {
    if (!m_voice.IsSet())
        return;
    m_paused = true;
    AudioMixer::Get().SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
    if (!m_paused)
        return;
    m_paused = false;
    // Only the source's own pause ends here; a paused listener still holds the voice.
    AudioMixer::Get().SetPaused(m_voice, AudioListener::IsPaused() && !ignoreListenerPause);
}

bool AudioSource::isPlaying() const {
    // A sound held only by the listener's pause still counts as playing.
    return !m_paused && AudioMixer::Get().IsActive(m_voice);
}

float AudioSource::time() const {
    return float(AudioMixer::Get().Position(m_voice)) / float(AudioClip::SAMPLE_RATE);
}

void AudioSource::Refresh(const Vec2* listener, bool listenerPaused) {
    if (!m_voice.IsSet())
        return;
    AudioMixer& mixer = AudioMixer::Get();
    if (IsPendingDestroy() || !mixer.IsActive(m_voice)) {
        Stop();
        return;
    }
    m_gain = GainFor(listener);
    mixer.SetGain(m_voice, m_gain);
    // Either pause is enough to hold the voice, so both are combined anew on each call.
    mixer.SetPaused(m_voice, m_paused || (listenerPaused && !ignoreListenerPause));
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy(DestroyReason) {
    Stop();
}

void AudioSource::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    VisitClipField(v, "clip", clip);
    v.Field("loop", loop);
    v.Field("volume", volume);
    v.Field("spatialBlend", spatialBlend);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
    v.Field("ignoreListenerPause", ignoreListenerPause);
    v.Field("playOnAwake", playOnAwake);
    v.Field("channel", channel);
}

} // namespace platform

#pragma once
// A sound playing from a scene object: one clip at a time, flat or heard from the object's place. The audio
// system refreshes its volume, distance and pause state every frame; destroying or deactivating the object
// stops the sound at once.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

// Effects share the voice bank; music has a voice of its own that effects never take.
enum class AudioChannel { Effects, Music };

class AudioSource : public Component {
public:
    // Null plays nothing. Data names it by clip address ({"asset": "collect-coin"}).
    AudioClipPtr clip;
    bool loop = false;
    // 0..1; read every frame, so a fade may write it each frame.
    float volume = 1;
    // 0 flat, 1 positional (values between blend the two).
    float spatialBlend = 0;
    // Metres of 2D distance to the listener: full volume up to minDistance, silent from maxDistance on,
    // linear in between.
    float minDistance = 1;
    float maxDistance = 50;
    // Keeps playing while the listener is paused.
    bool ignoreListenerPause = false;
    // Plays whenever the object becomes active.
    bool playOnAwake = false;
    AudioChannel channel = AudioChannel::Effects;

    // Starts the clip from its beginning (restarting it when it plays). No-op without a clip.
    void Play();
    void Stop();
    // Holds the sound where it is; isPlaying reads false until UnPause.
    void Pause();
    void UnPause();
    // True from Play until the clip ends (never for a loop), Stop, Pause or the loss of its voice. A listener
    // pause does not count: the sound is held, not ended.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    // The gain the mixer was last given: volume times the distance rule (0 when nothing plays).
    float effectiveVolume() const { return m_gain; }
    VoiceId voice() const { return m_voice; }

    // Distance rule of positional sounds: 1 within minDistance, 0 from maxDistance on, linear between.
    static float Attenuation(float distance, float minDistance, float maxDistance);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy(DestroyReason reason) override;
    void VisitFields(FieldVisitor& v) override;

    // The audio system, once per frame: the listener's place (none without a listener) and its pause.
    void Refresh(const Vec2* listener, bool listenerPaused);

private:
    float GainFor(const Vec2* listener) const;

    VoiceId m_voice;
    bool m_paused = false;
    float m_gain = 0;
};

} // namespace platform

EMBER_ENUM_NAMES(platform::AudioChannel, {"Effects", 0}, {"Music", 1})

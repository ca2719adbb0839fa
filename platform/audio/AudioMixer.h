#pragma once
// The game's software mixer: a fixed bank of effect voices and one music voice, summed into interleaved
// stereo float frames (both channels alike: sounds are not panned). The audio device's callback pulls from
// it on SDL's audio thread; without a device the audio system advances it by each frame's real time, and
// tests call Mix directly. Every method is safe from either thread; clips stay cached for the run, so the
// audio thread never frees one.
#include <cstdint>
#include <mutex>

#include "platform/audio/AudioClip.h"

namespace platform {

// A voice as its owner knows it; stale once the voice finished, was stopped or was taken by a newer sound.
struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: no voice
    bool IsSet() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

class AudioMixer {
public:
    static constexpr int CHANNELS = 2;
    // Effects playing at once; one more is the music voice.
    static constexpr int MAX_VOICES = 32;
    // Frames over which a gain change glides, so that volume writes never click (about 1.5 ms).
    static constexpr int GAIN_RAMP_FRAMES = 64;

    static AudioMixer& Get();

    // Starts a clip at `gain` (0..1). A null clip plays nothing and returns no voice. Effects take a free
    // voice, else the oldest one that does not loop; with every voice looping the sound is refused. Music
    // replaces whatever the music voice played. A voice started paused sounds nothing until unpaused.
    VoiceId Play(const AudioClipPtr& clip, bool loop, float gain, bool music = false, bool paused = false);
    void Stop(VoiceId id);
    // The gain glides to its new value over GAIN_RAMP_FRAMES.
    void SetGain(VoiceId id, float gain);
    // A paused voice keeps its place and neither sounds nor advances.
    void SetPaused(VoiceId id, bool paused);
    // Playing or paused: not finished, not stopped, not taken.
    bool IsActive(VoiceId id) const;
    // The target gain; 0 for a stale voice.
    float Gain(VoiceId id) const;
    // Frames into the clip; 0 for a stale voice.
    size_t Position(VoiceId id) const;
    void StopAll();
    // Effect voices in use (music not counted).
    int ActiveEffectVoices() const;
    bool MusicActive() const;

    // Writes `frames` interleaved stereo frames into `out` (overwriting it) and advances every voice.
    void Mix(float* out, int frames);
    // Advances every voice as Mix would, without output.
    void Advance(int frames);

private:
    struct Voice {
        AudioClipPtr clip;
        uint32_t generation = 1;
        bool active = false;
        bool loop = false;
        bool paused = false;
        size_t cursor = 0; // frames
        float gain = 0, target = 0;
        uint64_t serial = 0; // start order, for stealing the oldest
    };
    static constexpr int MUSIC_INDEX = MAX_VOICES;

    Voice* Lookup(VoiceId id);
    const Voice* Lookup(VoiceId id) const;
    VoiceId Start(int index, const AudioClipPtr& clip, bool loop, float gain, bool paused);
    void Release(Voice& v);
    void Render(float* out, int frames);

    mutable std::mutex m_mutex;
    Voice m_voices[MAX_VOICES + 1];
    uint64_t m_serial = 0;
};

} // namespace platform

/*
 * Plays clips through a fixed array of voices, each with a cursor into its clip's samples. Callers
 * hold an id of index and generation, which Lookup checks, so an old id cannot touch a voice that
 * has since been reused. Public methods that touch voices lock the one mutex; the private helpers
 * expect it held, since a thread cannot lock it twice. Mix and Advance share Render, which moves
 * the cursors and frees finished voices.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::Voice* AudioMixer::Lookup(VoiceId id) {
    if (!id.IsSet() || id.index > uint32_t(MUSIC_INDEX))
        return nullptr;
    Voice& v = m_voices[id.index];
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Lookup(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Lookup(id);
}

// A voice's first sound has generation 1 and releasing it makes that 2, so the id {3, 1} no longer
// matches. Zero is skipped on wrap-around because it means no voice.
void AudioMixer::Release(Voice& v) {
    v.active = false;
    v.clip.reset();
    ++v.generation; // every id handed out for this voice goes stale
    if (v.generation == 0)
        v.generation = 1;
}

VoiceId AudioMixer::Start(int index, const AudioClipPtr& clip, bool loop, float gain, bool paused) {
    Voice& v = m_voices[index];
    if (v.active)
        Release(v);
    v.clip = clip;
    v.active = true;
    v.loop = loop;
    v.paused = paused;
    v.cursor = 0;
    // Gain starts at its target, so a new sound does not glide in; only later changes do.
    v.gain = v.target = std::clamp(gain, 0.f, 1.f);
    v.serial = ++m_serial;
    return {uint32_t(index), v.generation};
}

VoiceId AudioMixer::Play(const AudioClipPtr& clip, bool loop, float gain, bool music, bool paused) {
    // Asking for the frame count synthesises the samples here, on the caller's thread and before
    // the lock, so Render finds them ready. Empty clips are refused, which Render relies on when a
    // loop returns to frame 0.
    if (!clip || clip->frames() == 0)
        return {};
    std::lock_guard lock(m_mutex);
    if (music)
        return Start(MUSIC_INDEX, clip, loop, gain, paused);
    int pick = -1;
    for (int i = 0; i < MAX_VOICES && pick < 0; ++i)
        if (!m_voices[i].active)
            pick = i;
    if (pick < 0) {
        // No voice is free, so the one-shot with the lowest serial, the oldest, gives way. With a
        // loop at 7 and one-shots at 9 and 12, the voice at 9 is taken.
        for (int i = 0; i < MAX_VOICES; ++i)
            if (!m_voices[i].loop && (pick < 0 || m_voices[i].serial < m_voices[pick].serial))
                pick = i;
    }
    if (pick < 0) {
        Log::Once("audio-voices-looping", LogLevel::Warn, "audio",
                  "All {0} voices hold loops; the sound {1} is not played", MAX_VOICES, clip->name());
        return {};
    }
    return Start(pick, clip, loop, gain, paused);
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Lookup(id))
        Release(*v);
}

void AudioMixer::SetGain(VoiceId id, float gain) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Lookup(id))
        v->target = std::clamp(gain, 0.f, 1.f);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Lookup(id))
        v->paused = paused;
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    return Lookup(id) != nullptr;
}

float AudioMixer::Gain(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Lookup(id);
    return v ? v->target : 0.f;
}

size_t AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Lookup(id);
    return v ? v->cursor : 0;
}

void AudioMixer::StopAll() {
    std::lock_guard lock(m_mutex);
    for (auto& v : m_voices)
        if (v.active)
            Release(v);
}

int AudioMixer::ActiveEffectVoices() const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (int i = 0; i < MAX_VOICES; ++i)
        n += m_voices[i].active ? 1 : 0;
    return n;
}

bool AudioMixer::MusicActive() const {
    std::lock_guard lock(m_mutex);
    return m_voices[MUSIC_INDEX].active;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0)
        return;
    std::fill(out, out + size_t(frames) * CHANNELS, 0.f);
    std::lock_guard lock(m_mutex);
    Render(out, frames);
    // Clamped after the sum, since several voices together can pass 1.
    for (size_t i = 0; i < size_t(frames) * CHANNELS; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

void AudioMixer::Advance(int frames) {
    if (frames <= 0)
        return;
    std::lock_guard lock(m_mutex);
    Render(nullptr, frames);
}

// Sums every sounding voice into `out` (when given) and moves the cursors; finished one-shots free their
// voice.
void AudioMixer::Render(float* out, int frames) {
    // A full swing from 0 to 1 takes 64 frames and a move from 1 to 0.5 takes 32; the min and max
    // below make it land exactly on the target.
    const float step = 1.f / float(GAIN_RAMP_FRAMES);
    for (auto& v : m_voices) {
        if (!v.active || v.paused)
            continue;
        const std::vector<float>& pcm = v.clip->samples();
        const size_t length = pcm.size();
        for (int f = 0; f < frames; ++f) {
            if (v.cursor >= length) {
                if (!v.loop)
                    break;
                v.cursor = 0;
            }
            if (v.gain != v.target)
                v.gain =
                    v.gain < v.target ? std::min(v.target, v.gain + step) : std::max(v.target, v.gain - step);
            if (out) {
                float s = pcm[v.cursor] * v.gain;
                out[size_t(f) * CHANNELS] += s;
                out[size_t(f) * CHANNELS + 1] += s;
            }
            ++v.cursor;
        }
        // Also catches a one-shot that ends exactly on the block's last frame. A loop in that
        // position wraps at the start of the next block.
        if (!v.loop && v.cursor >= length)
            Release(v);
    }
}

} // namespace platform

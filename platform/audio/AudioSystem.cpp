/*
 * Keeps the audio mixer in step with the frame loop through one shared system object. PreFrame
 * moves the mixer on by real time while no device is open, and PostUpdate then hands the scene's
 * sources the listener's place and pause state. Reset silences the mixer and clears the pause and
 * the carried time, so nothing leaks into the next run.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"

namespace platform {
namespace {
std::shared_ptr<AudioSystem>& Installed() {
    static std::shared_ptr<AudioSystem> s;
    return s;
}
} // namespace

AudioSystem& AudioSystem::Install() {
    auto& s = Installed();
    if (!s)
        s = std::make_shared<AudioSystem>();
    Engine::AddSystem(s);
    return *s;
}

AudioSystem* AudioSystem::Instance() {
    return Installed().get();
}

void AudioSystem::PreFrame(float unscaledDt) {
    if (AudioDevice::IsOpen() || unscaledDt <= 0)
        return;
    // Real time, never scaled: the time scale does not change how sound plays.
    m_pendingFrames += double(unscaledDt) * AudioClip::SAMPLE_RATE;
    // The mixer advances by whole sample frames, so the fraction waits for the next call: 735.5
    // pending advances 735 and carries 0.5. Dropping it would let silent playback fall behind real
    // time.
    double whole = std::floor(m_pendingFrames);
    m_pendingFrames -= whole;
    AudioMixer::Get().Advance(int(whole));
}

void AudioSystem::PostUpdate(float, float) {
    Refresh();
}

void AudioSystem::Refresh() {
    AudioListener* listener = AudioListener::Current();
    Vec2 at = listener ? listener->transform().position().xy() : Vec2{};
    // Null means no listener, which a source can tell apart from a listener standing at the
    // origin.
    const Vec2* ears = listener ? &at : nullptr;
    bool paused = AudioListener::IsPaused();
    Scene::Get().ForEach<AudioSource>([&](AudioSource& s) { s.Refresh(ears, paused); });
}

void AudioSystem::Reset() {
    AudioMixer::Get().StopAll();
    AudioListener::SetPause(false);
    m_pendingFrames = 0;
}

void RegisterAudioComponents() {
    ComponentRegistry::Add<AudioSource>("AudioSource");
    ComponentRegistry::Add<AudioListener>("AudioListener");
}

} // namespace platform

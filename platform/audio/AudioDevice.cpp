/*
 * Connects the mixer to SDL audio: opening starts the subsystem if needed, opens a device in the
 * mixer's own format and unpauses it, after which SDL asks for each block on its own thread. Two
 * globals remember the device and whether this code started the subsystem, so closing undoes only
 * what opening did.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

SDL_AudioDeviceID g_device = 0;
bool g_subsystemStarted = false;

// Runs on SDL's audio thread.
void Pull(void*, Uint8* stream, int bytes) {
    // A stereo frame is two floats, 8 bytes, so a block of 8192 bytes is 1024 frames.
    int frames = bytes / int(sizeof(float) * AudioMixer::CHANNELS);
    AudioMixer::Get().Mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace

bool AudioDevice::Open() {
    if (g_device != 0)
        return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Once("audio-open", LogLevel::Warn, "audio", "No sound: SDL audio cannot start ({0})",
                      SDL_GetError());
            return false;
        }
        g_subsystemStarted = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::CHANNELS;
    want.samples = 1024; // about 23 ms per callback
    want.callback = &Pull;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, the mixer always works in one format.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        Log::Once("audio-open", LogLevel::Warn, "audio", "No sound: the audio device cannot open ({0})",
                  SDL_GetError());
        if (g_subsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_subsystemStarted = false;
        return false;
    }
    Log::Info("audio", "Sound on {0} at {1} Hz", SDL_GetCurrentAudioDriver(), have.freq);
    // SDL opens a device paused; the callback starts running only after this call.
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void AudioDevice::Close() {
    if (g_device != 0) {
        SDL_CloseAudioDevice(g_device); // waits for a running callback to return
        g_device = 0;
    }
    // Comes after the device is closed, and leaves the subsystem running when other code had
    // started it before Open.
    if (g_subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystemStarted = false;
}

bool AudioDevice::IsOpen() {
    return g_device != 0;
}

} // namespace platform

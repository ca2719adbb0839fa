/*
 * Keeps one game-wide pause flag, cleared through Statics, and finds the listener by searching the
 * scene on each call, so a disabled or replaced listener needs no bookkeeping here.
 */
#include "platform/audio/AudioListener.h"

#include "platform/event/Event.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
bool g_paused = false;
const bool kPauseReset = [] {
    Statics::Register([] { g_paused = false; });
    return true;
}();
} // namespace

void AudioListener::SetPause(bool paused) {
    (void)kPauseReset;
    g_paused = paused;
}

bool AudioListener::IsPaused() {
    return g_paused;
}

AudioListener* AudioListener::Current() {
    for (AudioListener* l : Scene::Get().FindObjectsOfType<AudioListener>())
        if (l->enabled())
            return l;
    return nullptr;
}

} // namespace platform

#pragma once
// The ears of the game, on the main camera: positional sounds are heard by their 2D distance to it. Pausing
// the listener holds every sound that does not ignore the pause (the pause panel), whatever the time scale.
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioListener : public Component {
public:
    static void SetPause(bool paused);
    static bool IsPaused();
    // The first active, enabled listener; null when there is none (positional sounds are then silent).
    static AudioListener* Current();
};

} // namespace platform

#pragma once
// The sound card, through SDL's audio callback pulling from the mixer. Opening is tolerant: when SDL audio
// cannot start, the game runs silently (the mixer is then advanced by the frame loop) and says so once.
namespace platform {

class AudioDevice {
public:
    // True when sound now reaches a device. Opening an open device does nothing.
    static bool Open();
    static void Close();
    static bool IsOpen();
};

} // namespace platform

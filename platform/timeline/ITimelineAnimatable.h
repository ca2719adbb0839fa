#pragma once
// Something an animation track can pose (a skeleton). The track poses it at an exact time of a named
// animation each frame, so seeks and speed changes land on the right frame.
#include <string>

namespace platform {

class ITimelineAnimatable {
public:
    virtual ~ITimelineAnimatable() = default;
    // `time`: seconds into the animation, possibly past its end; `loop`: wrap past the end, else hold the
    // last frame. A missing animation is the implementation's to report.
    virtual void PoseAt(const std::string& animation, double time, bool loop) = 0;
};

} // namespace platform

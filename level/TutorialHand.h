#pragma once
// The tutorial hand's animation, kept apart from the input code (the skeleton runtime's headers and the
// input's key names do not mix in one file).
#include <string_view>

namespace platform {
class SkeletonGraphic;
}

class TutorialHand {
public:
    // Plays `animation` looping on track 0; nothing when the hand has no skeleton or no such animation.
    static void PlayLoop(platform::SkeletonGraphic& hand, std::string_view animation);
};

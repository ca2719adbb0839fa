#pragma once
// The simulated network's banner: a strip along the bottom edge of the screen, above the game's canvases.
namespace platform {

class AdBanner {
public:
    // `height` in screen pixels; showing twice keeps one strip.
    static void Show(int height);
    static void Hide();
    static bool Shown();
};

} // namespace platform

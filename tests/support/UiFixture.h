#pragma once
// A clean engine with the interface installed, a 1920x1080 screen (the reference resolution, so one
// reference unit is one pixel), and helpers to build canvases and drive pointers frame by frame.
#include <memory>
#include <string>

#include "support/EngineFixture.h"

#include "platform/input/Input.h"
#include "platform/math/Vector.h"
#include "platform/render/Renderer.h"

struct SDL_Surface;

namespace platform {
class Canvas;
class GameObject;
class RectTransform;
} // namespace platform

class UiFixture : public EngineFixture {
public:
    static constexpr int WIDTH = 1920, HEIGHT = 1080;

    void SetUp() override;
    void TearDown() override;

    // A root overlay canvas scaled from 1920x1080 with height kept.
    platform::GameObject* MakeCanvas(const std::string& name = "canvas", int sortingOrder = 0);
    // A child element centred on its anchor point `centre` (reference units from the parent's centre).
    platform::GameObject* MakeRect(const std::string& name, platform::GameObject* parent,
                                   platform::Vec2 centre, platform::Vec2 size);
    // Stretched over the whole parent.
    platform::GameObject* MakeStretched(const std::string& name, platform::GameObject* parent);

    // One frame: the input queued so far becomes the snapshot, then the engine ticks (no drawing).
    void Frame(float dt = 1.f / 60.f);
    // Screen pixels of a point given from the screen centre with y up (reference units at this size).
    static platform::Vec2 Screen(platform::Vec2 fromCentre) {
        return {WIDTH / 2.f + fromCentre.x, HEIGHT / 2.f - fromCentre.y};
    }
    void MouseDown(platform::Vec2 screen) {
        platform::Input::QueuePointer(platform::PointerAction::Down, screen);
    }
    void MouseMove(platform::Vec2 screen) {
        platform::Input::QueuePointer(platform::PointerAction::Move, screen);
    }
    void MouseUp(platform::Vec2 screen) {
        platform::Input::QueuePointer(platform::PointerAction::Up, screen);
    }
};

// A PNG read back into RGB for pixel checks.
class PngPixels {
public:
    struct Rgb {
        int r = 0, g = 0, b = 0;
    };
    explicit PngPixels(const std::string& path);
    bool Loaded() const { return m_pixels != nullptr; }
    int Width() const;
    int Height() const;
    Rgb At(int x, int y) const;
    // Pixels differing from `background` by more than the tolerance in any channel.
    int CountDifferent(Rgb background, int tolerance = 8) const;
    static bool Near(Rgb a, Rgb b, int tolerance = 8);

private:
    struct Free {
        void operator()(SDL_Surface* s) const;
    };
    std::unique_ptr<SDL_Surface, Free> m_pixels;
};

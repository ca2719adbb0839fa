#pragma once
// Runs the interface each frame: before the frame's updates it fits every root canvas to the screen, keeps
// rectangles and transforms in step, rebuilds layout and handles pointers; after the world is drawn it lays
// out again (with the renderer measuring text) and draws the screen canvases. World canvases are drawn by
// the render system among the world's drawables, so nothing draws twice.
#include <vector>

#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {

class Canvas;

class UiSystem final : public EngineSystem {
public:
    // Installs once (after the render system, so the interface draws over the world). Idempotent.
    static UiSystem& Install();
    static UiSystem* Instance();

    // Active root canvases in draw order: world, then screen-space-camera, then overlay canvases, each by
    // sorting layer, sorting order and creation.
    static std::vector<Canvas*> RootCanvases();
    // Fits, syncs and lays out every root canvas for a screen of this size.
    static void UpdateCanvases(PixelSize screen);
    // Draws the screen canvases (what Render does after updating them).
    static void DrawScreenCanvases(Renderer& renderer);

    void PreFrame(float unscaledDt) override;
    void Render(Renderer& renderer) override;
    // Pointer states, focus, the safe-area inset and cached text sizes go back to their defaults.
    void Reset() override;
};

// Registers every interface component with the component registry, so layouts (popups, panels) are
// templates: objects with a RectTransform ({"anchorMin", "anchorMax", "pivot", "anchoredPosition",
// "sizeDelta"}) and widgets, the root holding Canvas and CanvasScaler. Widget events bind methods by name:
//   "onClick": [{"target": {"ref": "#popup"}, "method": "OnBoardOk", "argument": 3}]
// (no "argument": the event's own value, if any, is passed). Objects under a canvas without a RectTransform
// get a default one (centred, 100 x 100).
void RegisterUiComponents();

} // namespace platform

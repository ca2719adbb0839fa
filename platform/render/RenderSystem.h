#pragma once
// Draws every active drawable once per frame through the world view that the cameras set.
#include <functional>

#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {

class RenderSystem : public EngineSystem {
public:
    static RenderSystem& Install();
    static RenderSystem* Instance();

    // The world view used for world drawables; cameras write it before drawing.
    void SetView(const View& view) { m_view = view; }
    const View& GetView() const { return m_view; }
    Color clearColor{0.08f, 0.09f, 0.12f, 1};
    // Called once per frame before the drawables, after the view is set (debug overlays add here too).
    std::function<void(Renderer&)> beforeDraw;
    std::function<void(Renderer&)> afterDraw;

    void Render(Renderer& renderer) override;
    void Reset() override;
    size_t DrawnLastFrame() const { return m_drawn; }

private:
    View m_view{{0, 0}, 5.f, {0, 0, 0, 0}};
    size_t m_drawn = 0;
};

void RegisterRenderComponents();

} // namespace platform

/*
 * Flips one static flag on a key press and, while it is set, outlines each active collider in the
 * scene. The flag is shared, so all views show or hide together.
 */
#include "level_objects/LevelAreasView.h"

#include "platform/input/Input.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

using namespace platform;

bool LevelAreasView::s_visible = false;

namespace {
constexpr Color TRIGGER_COLOR{0.2f, 0.95f, 1, 0.9f};
constexpr Color SOLID_COLOR{1, 0.55f, 0.1f, 0.9f};
constexpr float LINE_WIDTH = 0.05f; // metres
} // namespace

void LevelAreasView::Update(float) {
    if (Input::GetKeyDown(Key::F3))
        s_visible = !s_visible;
}

void LevelAreasView::Draw(Renderer& renderer) {
    // Reset before the visibility test, so the count is 0 while hidden.
    m_drawn = 0;
    if (!s_visible)
        return;
    Scene::Get().ForEach<Collider2D>([&](Collider2D& c) {
        if (!c.isActiveAndEnabled())
            return;
        const Color color = c.isTrigger() ? TRIGGER_COLOR : SOLID_COLOR;
        if (auto* circle = dynamic_cast<CircleCollider2D*>(&c)) {
            const Bounds2D b = c.bounds();
            // Only the x scale counts: radius 0.5 at scale 2 draws 1 m.
            renderer.DrawCircle(DrawSpace::World, b.center, circle->radius() * c.transform().lossyScale().x,
                                color, LINE_WIDTH);
        } else {
            const Bounds2D b = c.bounds();
            // Extents are half sizes, hence the doubling. The box is drawn unrotated, around the
            // collider's bounds.
            renderer.DrawRect(DrawSpace::World, b.center, b.extents * 2.f, 0, color, LINE_WIDTH);
        }
        ++m_drawn;
    });
}

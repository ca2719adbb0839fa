/*
 * Keeps a background layer in step with the camera. Awake saves the authored scale that UpdateFit
 * works from, and Init gathers the sprites, base colours and wrap length that Execute and SetColor
 * rely on. Execute places the layer from the current origin first and only then shifts that
 * origin.
 */
#include "level/BackgroundParallax.h"

#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

using platform::Color;
using platform::Vec2;
using platform::Vec3;

void BackgroundParallax::Awake() {
    const Vec3 s = transform().localScale();
    m_baseScale = {s.x, s.y};
}

void BackgroundParallax::Init(Vec2 cameraPosition) {
    renderers.clear();
    m_baseColors.clear();
    for (platform::SpriteRenderer* r : gameObject().GetComponentsInChildren<platform::SpriteRenderer>(true)) {
        renderers.emplace_back(r);
        m_baseColors.push_back(r->color);
    }
    m_startPosX = 0;
    m_length = 0;
    if (!renderers.empty())
        m_length = renderers.front()->Bounds().width * 3;
    // Two units away from the camera, so the "moved" test in Execute (more than 1) passes from the
    // start at this position.
    m_lastCameraX = cameraPosition.x - 2;
}

bool BackgroundParallax::Execute(float cameraSize, float screenWidth, Vec3 camera) {
    float y = 0;
    switch (m_pivot) {
    case SpritePivot::Top:
        y = camera.y + cameraSize;
        break;
    case SpritePivot::Bot:
        y = camera.y - cameraSize;
        break;
    case SpritePivot::Center:
        y = camera.y;
        break;
    }
    transform().SetPosition({m_startPosX + camera.x * m_parallaxEffect, y, camera.z + 1});

    // Measured from the origin, d is the camera's distance from the layer. With an effect of 0.75,
    // camera x 40 and origin 0, the layer sits at 30 and d is 10, so a half width of 8 wraps it to
    // the right.
    const float d = camera.x * (1 - m_parallaxEffect);
    const bool moved = std::fabs(camera.x - m_lastCameraX) > 1;
    if (d > m_startPosX + screenWidth && moved) {
        m_startPosX += m_length;
        // The camera position is stored only once the layer is back in range. After a long jump it
        // stays old, so the next call can wrap again without further camera movement.
        if (d <= m_startPosX + screenWidth)
            m_lastCameraX = camera.x;
        return true;
    }
    if (d < m_startPosX - screenWidth && moved) {
        m_startPosX -= m_length;
        if (d >= m_startPosX - screenWidth)
            m_lastCameraX = camera.x;
        return true;
    }
    return false;
}

void BackgroundParallax::UpdateFit(float ratio) {
    transform().SetLocalScale({m_baseScale.x, m_baseScale.y * ratio, 1});
}

void BackgroundParallax::SetAlpha(float targetAlpha) {
    SetColor({1, 1, 1, targetAlpha});
}

void BackgroundParallax::SetColor(Color c) {
    for (size_t i = 0; i < renderers.size(); ++i) {
        platform::SpriteRenderer* r = renderers[i].Get();
        if (!r)
            continue;
        // Starts from the stored colour, not the present one, so repeated calls do not compound: a
        // base alpha of 0.8 given 0.5 is 0.4 each time.
        const Color base = i < m_baseColors.size() ? m_baseColors[i] : Color::White();
        r->color = {base.r * c.r, base.g * c.g, base.b * c.b, base.a * c.a};
    }
}

void BackgroundParallax::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_parallaxEffect", m_parallaxEffect);
    v.Field("m_pivot", m_pivot);
    v.Field("fitHeight", fitHeight);
}

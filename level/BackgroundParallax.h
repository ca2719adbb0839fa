#pragma once
// One layer of the level's background: its sprites scroll at the layer's own share of the camera's
// movement, wrap around endlessly by whole wrap lengths, stay pinned to the top, bottom or centre of the
// view, and may have their height fitted to the lens size. The gameplay camera runs every layer after each
// frame.
//
// The colour a layer is given (a fade's alpha, the weather's tint) multiplies each sprite's own designer
// colour, so untextured placeholder sprites keep their look.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class SpriteRenderer;
}

enum class SpritePivot { Top = 0, Bot = 1, Center = 2 };

class BackgroundParallax : public platform::Component {
public:
    // Share of the camera's horizontal movement the layer follows: 1 moves with the camera (fixed on screen),
    // 0 stays in the world.
    float m_parallaxEffect = 1;
    SpritePivot m_pivot = SpritePivot::Center;
    // The layer's height is scaled with the lens size.
    bool fitHeight = false;

    // Collected at Init.
    std::vector<platform::Ref<platform::SpriteRenderer>> renderers;

    // Collects the sprites, measures the wrap length (three times the first sprite's world width) and
    // places the origin at 0.
    void Init(platform::Vec2 cameraPosition);
    // Places the layer for a camera of half height `cameraSize`, half width `screenWidth` (world units) at
    // `cameraPosition`, and wraps it when the camera has left its range; true when it wrapped. The new origin
    // takes effect at the next step.
    bool Execute(float cameraSize, float screenWidth, platform::Vec3 cameraPosition);
    // Local scale (base x, base y x ratio, 1).
    void UpdateFit(float ratio);
    void SetAlpha(float targetAlpha);
    void SetColor(platform::Color c);

    float length() const { return m_length; }
    float startPosX() const { return m_startPosX; }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    float m_length = 0;
    float m_startPosX = 0;
    platform::Vec2 m_baseScale{1, 1};
    float m_lastCameraX = 0;
    std::vector<platform::Color> m_baseColors; // each renderer's own colour, by index
};

EMBER_ENUM_NAMES(SpritePivot, {"Top", 0}, {"Bot", 1}, {"Center", 2})

#pragma once
// A floating number over a hit in the level: spawned at a world point (optionally following a transform,
// each late update), it pops in at its scale, rises and fades out, then destroys itself. Runs on real time.
// Colours and scales are the caller's: white hits, red x1.5 criticals, cyan lightning.
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class Text;

class DamageNumber final : public Component {
public:
    // Seconds on screen.
    float lifetime = 0.9f;
    // Reference units risen over the lifetime.
    float riseDistance = 90;
    // Reference units at scale 1.
    float fontSize = 44;

    // A new number under `canvas` (null: the shared damage-number canvas, made on first use) at a level
    // point in metres. With `follow` the number keeps its offset from that transform while it lives.
    static DamageNumber* Spawn(Vec3 worldPoint, int value, Color colour, float scale = 1,
                               Transform* follow = nullptr, Canvas* canvas = nullptr);

    int value() const { return m_value; }
    float age() const { return m_age; }
    Color colour() const { return m_colour; }

    void LateUpdate(float dt) override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Place();
    int m_value = 0;
    Color m_colour = Color::White();
    float m_scale = 1;
    float m_age = 0;
    Vec3 m_point; // level point, or the offset from the followed transform
    Ref<Transform> m_follow;
    Ref<Canvas> m_canvas;
};

} // namespace platform

#pragma once
// Small behaviours of the engine demo scenes ("--demo physics", "--demo ui"): a path mover, a tinting
// trigger zone, the interface panel of the camera demo and a physics outline overlay. They show how the
// modules meet; the game does not use them.
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

class ImpulseSource;
class Image;
class PlayableDirector;
class Slider;
class Text;

// Moves its object through `waypoints` (world metres, from where it stands) and back, forever, at even
// speed. A Rigidbody2D on the object is moved with MovePosition in the fixed steps, so a kinematic
// platform has a velocity and carries what stands on it; without one the transform is set.
class DemoPathMover final : public Component {
public:
    std::vector<Vec3> waypoints;
    float duration = 4;  // seconds of game time one way
    bool curved = false; // a Catmull-Rom curve through the points instead of straight legs

    // Where the path puts the object now.
    Vec3 Target() const { return m_target; }

    void Start() override;
    void FixedUpdate(float dt) override;
    void OnDestroy(DestroyReason reason) override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vec3 m_target;
    TweenHandle m_tween;
};

// A trigger zone: every collider that enters has the drawables on its object tinted `tint`.
class DemoTriggerTint final : public Component {
public:
    Color tint{0.95f, 0.35f, 0.3f, 1};
    int entered = 0; // colliders that came in so far

    void OnTriggerEnter2D(Collider2D& other) override;
    void VisitFields(FieldVisitor& v) override;
};

// The camera demo's interface: a caption a timeline signal rewrites, a button that shakes the camera, a
// slider for the shake's strength and a bar that fills with the timeline's progress.
class DemoUiPanel final : public Component {
public:
    static constexpr const char* CUE_TEXT = "Signal received: the wide camera is live";

    Ref<Text> caption;
    Ref<Text> counter;
    Ref<Image> progress;
    Ref<Slider> strength;
    Ref<PlayableDirector> director;
    Ref<ImpulseSource> impulse;

    // The timeline's signal.
    void OnCue();
    // The button: one shake of the slider's strength.
    void OnShake();
    // The slider: strength of the next shakes (0..1 of the impulse source's velocity).
    void SetStrength(float value);
    int Shakes() const { return m_shakes; }

    void Start() override;
    void Update(float dt) override;
    void VisitFields(FieldVisitor& v) override;
    static void Reflect(TypeBuilder<DemoUiPanel>& t);

private:
    float m_strength = 1;
    int m_shakes = 0;
};

// Outlines of every physics shape over the world (static grey-green, kinematic blue, dynamic yellow, asleep
// grey, triggers magenta). The O key shows and hides it.
class PhysicsDebugOverlay final : public Drawable {
public:
    bool visible = true;
    float lineWidth = 0.04f; // metres

    PhysicsDebugOverlay();
    void Update(float dt) override;
    void Draw(Renderer& renderer) override;
    // Shapes outlined in the last draw.
    int OutlinedLastDraw() const { return m_outlined; }
    void VisitFields(FieldVisitor& v) override;

private:
    int m_outlined = 0;
};

// Registers the demo components by their data names.
void RegisterDemoComponents();

} // namespace platform

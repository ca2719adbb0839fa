/*
 * Implements the small components of the engine demos and registers them by name. The path mover
 * lets a tween compute a position, which goes to the transform at once or to a rigid body in the
 * fixed step. The panel reacts to calls from a timeline, a button and a slider, and follows the
 * director's time each frame. The trigger zone and the physics overlay stand alone and change or
 * draw colours.
 */
#include "platform/app/demo/DemoComponents.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/ImpulseSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

// ---- DemoPathMover ----

void DemoPathMover::Start() {
    // Set before the early return, so Target() gives the object's position even without waypoints;
    // it is also where the path begins.
    m_target = transform().position();
    if (waypoints.empty())
        return;
    // The tween owns the motion and m_target carries it. With a Rigidbody2D the transform is left
    // alone here, because FixedUpdate moves the body to m_target instead. The lower bound keeps a
    // zero or negative duration out of the tween. It runs back and forth without end, so a
    // duration of 4 makes a round trip of 8 seconds, slowing towards both ends.
    m_tween =
        Tweens::Path([this] { return m_target; },
                     [this](Vec3 p) {
                         m_target = p;
                         if (!GetComponent<Rigidbody2D>())
                             transform().SetPosition(p);
                     },
                     waypoints, std::max(duration, 0.01f), curved ? PathType::CatmullRom : PathType::Linear)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(gameObject().GetInstanceID());
}

void DemoPathMover::FixedUpdate(float) {
    // Without a running tween, as with no waypoints, the body is left to the physics.
    if (auto* body = GetComponent<Rigidbody2D>(); body && m_tween)
        body->MovePosition(m_target.xy());
}

void DemoPathMover::OnDestroy(DestroyReason) {
    // The tween's functions hold this, so it must end before the component is gone.
    m_tween.Kill();
}

void DemoPathMover::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("waypoints", waypoints);
    v.Field("duration", duration);
    v.Field("curved", curved);
}

// ---- DemoTriggerTint ----

void DemoTriggerTint::OnTriggerEnter2D(Collider2D& other) {
    // Counts entries, not different colliders: one that leaves and returns counts twice. The tint
    // stays on after it leaves.
    ++entered;
    for (Drawable* d : other.gameObject().GetComponents<Drawable>())
        d->color = tint;
}

void DemoTriggerTint::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("tint", tint);
}

// ---- DemoUiPanel ----

void DemoUiPanel::OnCue() {
    if (Text* t = caption.Get())
        t->text = CUE_TEXT;
}

void DemoUiPanel::OnShake() {
    // The press counts even when no impulse source is set; each reference is checked on its own,
    // so a panel with parts missing still works.
    ++m_shakes;
    if (ImpulseSource* source = impulse.Get())
        source->GenerateImpulse(m_strength);
    if (Text* t = counter.Get())
        t->text = "Shakes: " + std::to_string(m_shakes);
}

void DemoUiPanel::SetStrength(float value) {
    m_strength = std::clamp(value, 0.f, 1.f);
}

void DemoUiPanel::Update(float) {
    PlayableDirector* d = director.Get();
    Image* bar = progress.Get();
    if (!d || !bar || d->state() != PlayState::Playing)
        return;
    const double length = d->duration();
    // The share of the timeline played: 3 of 12 seconds fills 0.25. A timeline of length 0 shows a
    // full bar instead of dividing by zero.
    bar->fillAmount = length > 0 ? float(std::clamp(d->time() / length, 0.0, 1.0)) : 1.f;
}

void DemoUiPanel::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("caption", caption);
    v.Field("counter", counter);
    v.Field("progress", progress);
    v.Field("strength", strength);
    v.Field("director", director);
    v.Field("impulse", impulse);
}

void DemoUiPanel::Start() {
    // Takes the slider's starting position, so a shake before the slider is first moved already
    // has the right strength. Without a slider it stays 1.
    if (Slider* s = strength.Get())
        m_strength = std::clamp(s->normalizedValue(), 0.f, 1.f);
    // Stopping puts the director's time back to 0: the bar stays full once the timeline has played.
    if (PlayableDirector* d = director.Get())
        Listen(d->onStopped, [this](IDirector&) {
            // The bar is looked up when the director stops, not when the listener is made, so a
            // bar missing by then is skipped.
            if (Image* bar = progress.Get())
                bar->fillAmount = 1;
        });
}

void DemoUiPanel::Reflect(TypeBuilder<DemoUiPanel>& t) {
    // Makes the three handlers callable by text name; nothing in this code calls them directly, so
    // renaming a string cuts off whatever refers to it.
    t.Method("OnCue", &DemoUiPanel::OnCue);
    t.Method("OnShake", &DemoUiPanel::OnShake);
    t.Method("SetStrength", &DemoUiPanel::SetStrength);
}

// ---- PhysicsDebugOverlay ----

PhysicsDebugOverlay::PhysicsDebugOverlay() {
    sortingLayer = "Foreground";
    sortingOrder = 1000;
}

void PhysicsDebugOverlay::Update(float) {
    // Flips the overlay's own flag rather than switching the component off, so Update keeps
    // running while hidden and the key can bring it back.
    if (Input::GetKeyDown(Key::O))
        visible = !visible;
}

void PhysicsDebugOverlay::Draw(Renderer& r) {
    // Reset before the visibility test, so a hidden overlay reports 0 instead of the last visible
    // count.
    m_outlined = 0;
    if (!visible)
        return;
    Physics2D::DebugDraw([&](const PhysicsDebugShape& s) {
        // The first match wins: a static trigger is magenta, not green, and being asleep changes
        // the colour of dynamic bodies only.
        Color c = s.isTrigger                         ? Color{1, 0.3f, 0.9f, 1}
                  : s.bodyType == BodyType::Static    ? Color{0.5f, 0.8f, 0.5f, 1}
                  : s.bodyType == BodyType::Kinematic ? Color{0.4f, 0.6f, 1, 1}
                  : s.awake                           ? Color{1, 0.9f, 0.3f, 1}
                                                      : Color{0.6f, 0.6f, 0.6f, 1};
        switch (s.kind) {
        case PhysicsDebugShape::Kind::Polygon:
            r.DrawPolyline(DrawSpace::World, s.points, c, lineWidth, true);
            break;
        case PhysicsDebugShape::Kind::Circle: {
            r.DrawCircle(DrawSpace::World, s.center, s.radius, c, lineWidth);
            // Degrees to radians for the spoke that shows a circle's rotation, which the outline
            // alone cannot. At 90 degrees it points from the centre along +y.
            const float a = s.angle * 3.14159265f / 180.f;
            r.DrawLine(DrawSpace::World, s.center, s.center + Vec2{std::cos(a), std::sin(a)} * s.radius, c,
                       lineWidth);
            break;
        }
        case PhysicsDebugShape::Kind::Edge:
            // An edge is drawn as an open line, unlike the closed polygon, and needs at least two
            // points.
            if (s.points.size() >= 2)
                r.DrawPolyline(DrawSpace::World, s.points, c, lineWidth, false);
            break;
        }
        ++m_outlined;
    });
}

void PhysicsDebugOverlay::VisitFields(FieldVisitor& v) {
    Drawable::VisitFields(v);
    v.Field("visible", visible);
    v.Field("lineWidth", lineWidth);
}

// ---- Registration ----

void RegisterDemoComponents() {
    // The strings are the names data uses, so a class can be renamed in C++ as long as its string
    // stays.
    ComponentRegistry::Add<DemoPathMover>("DemoPathMover");
    ComponentRegistry::Add<DemoTriggerTint>("DemoTriggerTint");
    ComponentRegistry::Add<DemoUiPanel>("DemoUiPanel");
    ComponentRegistry::Add<PhysicsDebugOverlay>("PhysicsDebugOverlay");
}

} // namespace platform

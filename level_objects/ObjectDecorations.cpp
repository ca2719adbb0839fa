/*
 * Four independent components that share no state. The arrow and the note do their work once at
 * Start, while the tether follows its two ends on every update and removes its own object when
 * either is gone. The dummy acts during its own destruction, spawning a template in its place, and
 * so must first learn from the quit event whether play is ending.
 */
#include "level_objects/ObjectDecorations.h"

#include <cmath>

#include "level/GameController.h"
#include "platform/math/MathUtil.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

void ObjectArrow::VisitFields(FieldVisitor& v) {
    v.Field("m_angle", m_angle);
    v.Field("m_arrow", m_arrow);
}

void ObjectArrow::UpdateAngle() {
    if (GameObject* a = m_arrow.Get())
        a->transform().SetEulerAngles({0, 0, m_angle});
}

void ObjectMagicTrail::VisitFields(FieldVisitor& v) {
    v.Field("m_start", m_start);
    v.Field("m_end", m_end);
}

void ObjectMagicTrail::Awake() {
    // Kept because Update rewrites the whole local scale: length goes into x, and the thickness
    // set in the level has to survive in y.
    m_baseScaleY = transform().localScale().y;
}

void ObjectMagicTrail::Start() {
    if (GameObject* s = m_start.Get())
        transform().SetPosition(s->transform().position());
}

void ObjectMagicTrail::Update(float dt) {
    GameObject* s = m_start.Get();
    GameObject* e = m_end.Get();
    // An end already marked for destruction counts as gone, so the tether does not stretch to it
    // for one more frame.
    if (!s || !e || s->IsPendingDestroy() || e->IsPendingDestroy()) {
        Destroy(&gameObject());
        return;
    }
    const Vec3 a = s->transform().position(), b = e->transform().position();
    transform().SetPosition(a);
    const Vec2 d = (b - a).xy();
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The x scale follows the distance between the ends: 3 apart gives 2 * 3 - 1 = 5.
    transform().SetLocalScale({2 * length - 1, m_baseScaleY, 1});
    // When the ends coincide there is no direction to take, so the tether aims at 90 degrees.
    const float target = length > 0 ? std::atan2(d.y, d.x) * 180 / 3.14159265f : 90;
    const float current = transform().eulerAngles().z;
    // Wraps the difference into -180 to 180 so the turn takes the short way round. From 350 to 10
    // the raw difference is -340; adding 540 gives 200, and taking off 180 leaves +20. The 540
    // also keeps the fmod argument positive for a target of -180 or more and a current angle below
    // 360.
    float delta = std::fmod(target - current + 540, 360) - 180;
    const float step = TURN_SPEED * dt;
    // Limits the turn to one frame's share in either direction: at 700 degrees per second a frame
    // of 0.02 s allows 14 degrees.
    delta = std::max(-step, std::min(step, delta));
    transform().SetEulerAngles({0, 0, current + delta});
}

void ObjectDummy::VisitFields(FieldVisitor& v) {
    v.Field("dummyObject", dummyObject);
}

void ObjectDummy::Awake() {
    // Needed beside the destroy reason: once quitting is announced, even a Normal destruction
    // leaves nothing behind.
    Listen(GameController::quitEvent, [this](QuitGameReason, bool) { m_isQuitting = true; });
}

// Leaves its remains only when destroyed in play, not when the level or the game is being left.
void ObjectDummy::OnDestroy(DestroyReason reason) {
    if (m_isQuitting || reason != DestroyReason::Normal)
        return;
    const GameObject* source = Templates::Get(dummyObject.address);
    if (!source)
        return;
    InstantiateOptions options;
    options.parent = gameObject().parent();
    options.worldPosition = transform().position();
    Instantiate(*source, options);
}

void ObjectNote::Reflect(TypeBuilder<ObjectNote>& b) {
    b.Method("UpdateText", &ObjectNote::UpdateText).Method("UpdateLines", &ObjectNote::UpdateLines);
}

void ObjectNote::Start() {
    gameObject().SetActive(false);
}

void ObjectNote::UpdateText(std::string text) {
    if (TextRenderer* t = GetComponent<TextRenderer>())
        t->text = std::move(text);
}

// Every line, the last included, ends with a newline; an empty list clears the text.
void ObjectNote::UpdateLines(std::vector<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    UpdateText(std::move(text));
}

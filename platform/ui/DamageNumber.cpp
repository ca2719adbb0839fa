/*
 * Spawns floating numbers and animates each one from its age. Spawn builds the object under a
 * canvas, stores the caller's values and places it at once; after that LateUpdate adds unscaled
 * time and either destroys the object or calls Place. Place works out position, scale and alpha
 * afresh from m_age, so a moved view or followed transform is picked up on the next update.
 */
#include "platform/ui/DamageNumber.h"

#include <algorithm>
#include <string>

#include "platform/device/Device.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

constexpr const char* CANVAS_NAME = "damage-numbers";
// The pop: starts this much larger and settles over POP_TIME seconds.
constexpr float POP_SCALE = 1.4f;
constexpr float POP_TIME = 0.12f;
// Fully opaque for the first part of the lifetime, then fading linearly.
constexpr float FADE_START = 0.5f;

View CurrentView() {
    RenderSystem* rs = RenderSystem::Instance();
    return rs ? rs->GetView() : View{{0, 0}, 5.f, {0, 0, 0, 0}};
}

Canvas* SharedCanvas() {
    // The canvas is looked up by name on every call with no pointer kept, so one that is gone or
    // awaiting destruction is replaced by a new one.
    for (GameObject* g : Scene::Get().RootObjects())
        if (g->name() == CANVAS_NAME && !g->IsPendingDestroy())
            if (auto* c = g->GetComponent<Canvas>())
                return c;
    GameObject* g = Scene::Get().CreateObject(CANVAS_NAME);
    g->AddComponent<RectTransform>();
    auto* c = g->AddComponent<Canvas>();
    c->sortingOrder = 50;
    g->AddComponent<CanvasScaler>();
    // Fitted immediately because the number being spawned is placed in the same call and needs the
    // screen size and scale.
    c->FitToScreen({Device::ScreenWidth(), Device::ScreenHeight()}, CurrentView());
    return c;
}

} // namespace

DamageNumber* DamageNumber::Spawn(Vec3 worldPoint, int value, Color colour, float scale, Transform* follow,
                                  Canvas* canvas) {
    if (!canvas)
        canvas = SharedCanvas();
    GameObject* g = Scene::Get().CreateObject("damage-number", &canvas->gameObject());
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetSizeDelta({400, 120});
    auto* text = g->AddComponent<Text>();
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    text->text = std::to_string(value);
    auto* d = g->AddComponent<DamageNumber>();
    text->fontSize = d->fontSize;
    text->color = colour;
    d->m_value = value;
    d->m_colour = colour;
    d->m_scale = scale;
    d->m_canvas = canvas;
    d->m_follow = follow;
    // A hit at (3, 2) on a target at (3, 0) stores the offset (0, 2), which Place adds to the
    // target's current position.
    d->m_point = follow ? worldPoint - follow->position() : worldPoint;
    d->Place();
    return d;
}

void DamageNumber::Place() {
    Canvas* canvas = m_canvas.Get();
    auto* rt = GetComponent<RectTransform>();
    if (!canvas || !rt)
        return;
    Transform* follow = m_follow.Get();
    Vec3 world = follow ? follow->position() + m_point : m_point;
    // A lifetime of zero or less counts as finished, which avoids the division.
    float t = lifetime > 0 ? std::clamp(m_age / lifetime, 0.f, 1.f) : 1.f;
    // Halfway through the lifetime the number has already risen 0.75 of the distance, 67.5 of the
    // default 90 units.
    float rise = riseDistance * (1 - (1 - t) * (1 - t)); // eases out
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition(canvas->WorldToCanvas(world, CurrentView()) + Vec2{0, rise});
    // At 0.06 seconds, half of POP_TIME, the factor is 1.4 - 0.4 * 0.5 = 1.2.
    float pop = m_age < POP_TIME ? POP_SCALE + (1 - POP_SCALE) * (m_age / POP_TIME) : 1.f;
    rt->SetLocalScale({m_scale * pop, m_scale * pop, 1});
    if (auto* text = GetComponent<Text>()) {
        // At t = 0.75 the fade is half done and alpha is 0.5; it multiplies the caller's own alpha
        // below.
        float alpha = t < FADE_START ? 1.f : 1.f - (t - FADE_START) / (1 - FADE_START);
        text->fontSize = fontSize;
        text->color = m_colour;
        text->color.a = m_colour.a * std::clamp(alpha, 0.f, 1.f);
    }
}

void DamageNumber::LateUpdate(float) {
    m_age += Time::unscaledDeltaTime();
    if (m_age >= lifetime) {
        Destroy(&gameObject());
        return;
    }
    Place();
}

void DamageNumber::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("lifetime", lifetime);
    v.Field("riseDistance", riseDistance);
    v.Field("fontSize", fontSize);
}

} // namespace platform

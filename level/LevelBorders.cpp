/*
 * Hands the level's border colliders to the gameplay cameras once at Start, then watches the
 * hero's height each frame. Boxes reads the borders, FallLimit derives the lowest permitted height
 * from them, and Update kills a hero below it through HeroHooks.
 */
#include "level/LevelBorders.h"

#include <algorithm>

#include "level/CameraBorders.h"
#include "level/LevelPlayHooks.h"
#include "level/STCameraMovement.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

using platform::Rect;

namespace {
constexpr const char* kTag = "level";
}

void LevelBorders::VisitFields(platform::FieldVisitor& v) {
    v.Field("m_baseBorder", m_baseBorder);
    v.Field("m_borders", m_borders);
}

void LevelBorders::Start() {
    // Only the camera hand-over needs the base border; the fall check still works from extra
    // borders alone.
    if (!m_baseBorder) {
        platform::Log::Warn(kTag, "The level's borders on '{0}' have no base border", gameObject().name());
        return;
    }
    for (STCameraMovement* camera : platform::Scene::Get().FindObjectsOfType<STCameraMovement>())
        camera->SetBorders(m_baseBorder.Get(), m_borders);
}

std::vector<Rect> LevelBorders::Boxes() const {
    std::vector<Rect> boxes;
    auto add = [&](const platform::Ref<platform::Collider2D>& border) {
        // Missing references and colliders without a box are skipped, so an index here need not
        // match one in m_borders.
        if (const platform::Collider2D* c = border.Get())
            if (std::optional<Rect> box = CameraBorders::BoxOf(*c))
                boxes.push_back(*box);
    };
    add(m_baseBorder);
    for (const auto& border : m_borders)
        add(border);
    return boxes;
}

std::optional<float> LevelBorders::FallLimit() const {
    std::optional<float> lowest;
    // value_or lets the first box start the minimum. Boxes with y at -8 and 12 give -8 - 10.8 =
    // -18.8.
    for (const Rect& box : Boxes())
        lowest = std::min(lowest.value_or(box.y), box.y);
    if (!lowest)
        return std::nullopt;
    return *lowest - FALL_DEPTH;
}

void LevelBorders::Update(float) {
    // Looked up again each frame until a hero exists, then kept.
    if (!m_hero) {
        platform::GameObject* hero = STCameraMovement::findPlayer ? STCameraMovement::findPlayer() : nullptr;
        if (!hero)
            return;
        m_hero = hero;
    }
    const std::optional<float> limit = FallLimit();
    if (!limit)
        return;
    const float y = m_hero->transform().position().y;
    if (y >= *limit) {
        m_caught = false; // revived or teleported back into the level
        return;
    }
    if (m_caught)
        return;
    // Limits the kill to one per fall; without it KillPlayer would run each frame below the limit.
    m_caught = true;
    platform::Log::Info(kTag, "The hero fell out of the level (y {0} below {1}); it dies", y, *limit);
    HeroHooks::KillPlayer();
}

/*
 * Each physics step compares the bodies found by a line cast along the collider's top with the
 * table kept from the step before. A new body is recorded with its parent and then attached to the
 * root transform. An entry the cast no longer confirms is taken out of the table and then handed
 * to Release, which finds its way back through ReturnParent. An entry always leaves the table
 * before Release runs, so code reached by the re-parenting or the message already finds the rider
 * gone from it.
 */
#include "level_objects/PlatformCatcher.h"

#include <any>
#include <vector>

#include "platform/message/Message.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {
// How far above the collider's top the line runs.
constexpr float LINE_ABOVE = 0.02f;

bool IsHero(const Rigidbody2D& body) {
    return body.gameObject().CompareTag("Player");
}
} // namespace

void PlatformCatcher::VisitFields(FieldVisitor& v) {
    v.Field("m_rootTransform", m_rootTransform);
    v.Field("m_layerMask", m_layerMask);
}

void PlatformCatcher::Reflect(TypeBuilder<PlatformCatcher>& b) {
    b.Method("RemovePlayer", &PlatformCatcher::RemovePlayer);
}

void PlatformCatcher::Awake() {
    m_collider = GetComponent<Collider2D>();
}

// Does nothing when the body is gone, or when ReturnParent finds no place outside the doomed tree.
// The hero gets the same target as other riders, wrapped as a Transform pointer, so the receiver
// must unwrap exactly that type, and the pointer inside may be null.
void PlatformCatcher::Release(const CatchObject& entry, const GameObject* doomed) {
    Rigidbody2D* body = entry.rigidbody.Get();
    Transform* to = nullptr;
    if (!body || !ReturnParent(entry, transform(), doomed, to))
        return;
    if (IsHero(*body))
        SendMessage(body->gameObject(), "SetParent", std::any(to));
    else
        body->transform().SetParent(to, true);
}

void PlatformCatcher::FixedUpdate(float) {
    Collider2D* collider = m_collider.Get();
    // A platform about to be destroyed must not catch anyone, or the new rider would be destroyed
    // with it.
    if (!collider || gameObject().IsPendingDestroy())
        return;
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        // A rider that is gone only leaves the table (its address may belong to a new body by now).
        if (!it->second.rigidbody) {
            it = m_objects.erase(it);
            continue;
        }
        it->second.marked = false;
        ++it;
    }
    const Bounds2D b = collider->bounds();
    // With a collider whose top is at y 3, the line runs at y 3.02 from its left edge to its right
    // edge.
    const float y = b.max().y + LINE_ABOVE;
    const std::vector<RaycastHit2D> hits =
        Physics2D::LinecastAll({b.min().x, y}, {b.max().x, y}, m_layerMask.value);
    Transform* root = m_rootTransform.Get();
    for (const RaycastHit2D& hit : hits) {
        Rigidbody2D* body = hit.rigidbody.Get();
        if (!body)
            continue;
        auto found = m_objects.find(body);
        // A normal of (0, -1) gives 1 and passes the 0.9 threshold; one slanted by 45 degrees
        // gives about 0.71 and does not.
        if (RiderTable::StandsOnTop(hit.normal, RiderTable::kCatchThreshold)) {
            Transform* parent = body->transform().parent();
            if (parent && parent != &transform() && parent->gameObject().GetComponent<PlatformCatcher>())
                continue; // another catcher holds it
            // A body with several colliders can be hit more than once. Later hits only confirm the
            // entry, so the parent recorded at the catch is not replaced by the platform's root.
            if (found != m_objects.end()) {
                found->second.marked = true;
                continue;
            }
            CatchObject entry;
            entry.id = body->GetInstanceID();
            entry.rigidbody = body;
            entry.parent = parent;
            // Tells a rider that had no parent from one whose parent has been destroyed since; the
            // reference reads as null in both cases.
            entry.hadParent = parent != nullptr;
            entry.attached = true;
            entry.marked = true;
            m_objects.emplace(body, entry);
            if (IsHero(*body))
                SendMessage(body->gameObject(), "SetParent", std::any(root));
            else
                body->transform().SetParent(root, true);
        } else if (found != m_objects.end()) {
            // The entry is copied because erasing it destroys the original that Release would
            // read. This path releases at once, even if an earlier hit had marked the rider.
            const CatchObject entry = found->second;
            m_objects.erase(found);
            Release(entry);
        }
    }
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (it->second.marked) {
            ++it;
            continue;
        }
        const CatchObject entry = it->second;
        it = m_objects.erase(it);
        Release(entry);
    }
}

void PlatformCatcher::RemovePlayer() {
    // The loop walks a copy because the real table shrinks on the way. Entries whose body is gone
    // are dropped too, and Release then does nothing for them.
    const auto copy = m_objects;
    for (const auto& [key, entry] : copy) {
        Rigidbody2D* body = entry.rigidbody.Get();
        if (body && !IsHero(*body))
            continue;
        m_objects.erase(key);
        Release(entry);
    }
}

// A hidden platform hands its riders back; one about to be destroyed hands them out of its tree first.
void PlatformCatcher::OnDisable() {
    if (!gameObject().IsPendingDestroy())
        ReleaseAll(nullptr);
}

void PlatformCatcher::OnBeforeDestroy(GameObject& root) {
    ReleaseAll(&root);
}

void PlatformCatcher::ReleaseAll(const GameObject* doomed) {
    const auto copy = m_objects;
    m_objects.clear();
    for (const auto& [key, entry] : copy)
        Release(entry, doomed);
}

/*
 * Keeps the table of riders by marking and sweeping: Scan clears all marks, sets them again from
 * the platform's current contacts, and releases what stayed unmarked. Entries are keyed by
 * instance id. ReturnParent and LevelRootOf decide where a released rider goes and also work
 * without a table. In every release path the entry leaves the table before the rider is moved.
 */
#include "level_objects/RiderTable.h"

#include <vector>

#include "level/LevelManager.h"
#include "level_objects/STPlatformCatcher.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using namespace platform;

// Without a level manager or a loaded level, this climbs to the topmost ancestor of `t`, which is
// `t` itself when it has no parent.
Transform* LevelRootOf(const Transform& t) {
    if (LevelManager* manager = Scene::Get().FindObjectOfType<LevelManager>())
        if (GameObject* level = manager->level())
            return &level->transform();
    Transform* root = const_cast<Transform*>(&t);
    while (root->parent())
        root = root->parent();
    return root;
}

namespace {

// A platform, or a rider another catcher already holds.
bool UnderAnotherCatcher(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->gameObject().GetComponent<STPlatformCatcher>())
            return true;
    return false;
}

} // namespace

namespace {

// A null transform or a null tree gives false, so callers with nothing doomed can pass null and no
// place is ruled out.
bool Within(const Transform* t, const GameObject* tree) {
    for (; t && tree; t = t->parent())
        if (&t->gameObject() == tree)
            return true;
    return false;
}

} // namespace

bool ReturnParent(const CatchObject& entry, const Transform& owner, const GameObject* doomed,
                  Transform*& to) {
    // A rider caught under P goes back to P. If P is gone, the reference is null while hadParent
    // is true, so the level root is used. A rider that had no parent keeps the null target and
    // returns to the scene's root, which still counts as success.
    to = entry.parent.Get();
    if ((!to && entry.hadParent) || Within(to, doomed))
        to = LevelRootOf(owner);
    // Checked again because the level root chosen above may itself lie in the doomed tree.
    return !Within(to, doomed);
}

void RiderTable::Release(const CatchObject& entry, const Transform& owner, const GameObject* doomed) {
    Rigidbody2D* body = entry.rigidbody.Get();
    Transform* to = nullptr;
    // A rider that was only watched was never moved, so it has no parent to be given back.
    if (body && entry.attached && ReturnParent(entry, owner, doomed, to))
        body->transform().SetParent(to, true);
}

void RiderTable::Scan(Rigidbody2D& platform, const ContactFilter2D& filter, float threshold,
                      Transform* attachTo) {
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (!it->second.rigidbody) {
            it = m_objects.erase(it);
            continue;
        }
        it->second.marked = false;
        ++it;
    }
    std::vector<ContactPoint2D> contacts;
    platform.GetContacts(filter, contacts);
    for (const ContactPoint2D& c : contacts) {
        // The platform may stand on either side of a contact; the rider is whichever body is not
        // the platform.
        Rigidbody2D* other = c.rigidbody.Get() == &platform ? c.otherRigidbody.Get() : c.rigidbody.Get();
        Collider2D* otherCollider = c.rigidbody.Get() == &platform ? c.otherCollider.Get() : c.collider.Get();
        if (!other || other->isStatic() || other == &platform || !otherCollider)
            continue;
        // For a unit normal, 0.9 allows a tilt of about 26 degrees and 0.98 about 11. A normal of
        // (0.3, -0.954) therefore counts for a catcher but not for a collapsing platform.
        if (!platform.IsTouching(*otherCollider) || !StandsOnTop(c.normal, threshold))
            continue;
        auto found = m_objects.find(other->GetInstanceID());
        // Known riders must be confirmed before the check for other catchers. A rider attached
        // here can sit below this platform's own catcher, so that check would refuse it and the
        // sweep would drop it.
        if (found != m_objects.end()) {
            found->second.marked = true;
            continue;
        }
        if (attachTo && UnderAnotherCatcher(other->transform()))
            continue;
        CatchObject entry;
        entry.id = other->GetInstanceID();
        entry.rigidbody = other;
        // The parent has to be read before SetParent below replaces it.
        entry.parent = other->transform().parent();
        entry.hadParent = other->transform().parent() != nullptr;
        entry.attached = attachTo != nullptr;
        entry.marked = true;
        m_objects.emplace(entry.id, entry);
        if (attachTo)
            other->transform().SetParent(attachTo, true);
    }
    const Transform& owner = platform.transform();
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (it->second.marked) {
            ++it;
            continue;
        }
        // Copied first, since erasing destroys the entry that Release reads.
        const CatchObject entry = it->second;
        it = m_objects.erase(it);
        Release(entry, owner);
    }
}

void RiderTable::ReleaseAll(const Transform& owner) {
    // Working from a copy lets the table be empty before the first rider moves, so code run by the
    // re-parenting cannot disturb the loop.
    const auto copy = m_objects;
    m_objects.clear();
    for (const auto& [id, entry] : copy)
        Release(entry, owner);
}

void RiderTable::ReleaseBeforeDestroy(const Transform& owner, const GameObject& doomed) {
    const auto copy = m_objects;
    m_objects.clear();
    for (const auto& [id, entry] : copy)
        Release(entry, owner, &doomed);
}

void RiderTable::ReleasePlayers(const Transform& owner) {
    const auto copy = m_objects;
    for (const auto& [id, entry] : copy) {
        Rigidbody2D* body = entry.rigidbody.Get();
        // Only a living body without the tag is kept; an entry whose body is gone is dropped along
        // with the players.
        if (body && !body->gameObject().CompareTag("Player"))
            continue;
        m_objects.erase(id);
        Release(entry, owner);
    }
}

#include "level_objects/ObjectSprings.h"

#include <any>

#include "level_objects/LevelObjectHelpers.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using namespace platform;

Event<bool> ObjectSpringsEffect::m_triggerEvent;
Event<bool> STObjectSprings::m_triggerEvent;

void SpringPad::VisitFields(FieldVisitor& v) {
    v.Field("m_force", m_force);
    v.Field("m_animator", m_animator);
    v.Field("m_audio", m_audio);
}

void SpringPad::Awake() {
    Listen(ClassEvent(), [this](bool locked) { m_collid = locked; });
}

void SpringPad::OnDestroy(DestroyReason) {
    // A pad that goes while it holds the lock must not leave the other pads locked for good.
    if (m_holdsLock) {
        m_holdsLock = false;
        ClassEvent().Raise(false);
    }
}

bool SpringPad::TryLaunch(Rigidbody2D& body) {
    if (m_collid || body.isStatic())
        return false;
    const uint64_t id = body.GetInstanceID();
    const double now = Time::time();
    if (auto it = m_timer.find(id); it != m_timer.end() && now - it->second < RELAUNCH_TIME)
        return false;
    m_collid = true;
    ClassEvent().Raise(true);
    m_holdsLock = true;
    m_timer[id] = now;
    LevelObjects::Sound3D(m_audio, transform().position(), 5);
    const Vec3 up = transform().up();
    SendMessage(body.gameObject(), "OnBounce", std::any(Vec2{up.x, up.y} * m_force));
    LevelObjects::PlayOnce(m_animator.Get(), LaunchAnimation());
    return true;
}

void SpringPad::Release(const Rigidbody2D& body) {
    if (body.isStatic() || !m_timer.contains(body.GetInstanceID()))
        return;
    m_collid = false;
    m_holdsLock = false;
    ClassEvent().Raise(false);
}

void ObjectSpringsEffect::VisitFields(FieldVisitor& v) {
    SpringPad::VisitFields(v);
    v.Field("m_boxCollider", m_boxCollider);
    v.Field("m_size", m_size);
}

void ObjectSpringsEffect::Start() {
    if (SkeletonAnimation* skeleton = m_animator.Get()) {
        Ref<SkeletonAnimation> s(skeleton);
        KeepSubscription(skeleton->onComplete.Add([s](TrackEntry& e) {
            if (e.GetAnimation() && e.GetAnimation()->name == "activated")
                LevelObjects::Loop(s.Get(), "idle");
        }));
    }
}

void ObjectSpringsEffect::UpdateSize() {
    if (BoxCollider2D* box = m_boxCollider.Get())
        box->SetSize({m_size, box->size().y});
}

void ObjectSpringsEffect::OnCollisionEnter2D(const Collision2D& collision) {
    const Collider2D* other = collision.otherCollider.Get();
    Rigidbody2D* body = collision.otherRigidbody.Get();
    const BoxCollider2D* box = m_boxCollider.Get();
    // Our hero stands on one solid collider, his body, so the landing is judged by the contact's height only.
    if (m_collid || !other || !body || !box)
        return;
    const auto contacts = collision.Contacts();
    if (contacts.empty())
        return;
    // Landings only: the contact lies on the top edge (within the contact skin), not on a side.
    const Bounds2D b = box->bounds();
    if (contacts[0].point.y < b.center.y + b.extents.y - 0.05f)
        return;
    TryLaunch(*body);
}

void ObjectSpringsEffect::OnCollisionExit2D(const Collision2D& collision) {
    const Collider2D* other = collision.otherCollider.Get();
    const Rigidbody2D* body = collision.otherRigidbody.Get();
    if (!other || !body)
        return;
    Release(*body);
}

// A body's own trigger areas (the hero's magnet and detectors) neither set a pad off nor end its launch.
void STObjectSprings::OnTriggerEnter2D(Collider2D& other) {
    if (Rigidbody2D* body = other.attachedRigidbody(); body && !other.isTrigger())
        TryLaunch(*body);
}

void STObjectSprings::OnTriggerExit2D(Collider2D& other) {
    if (const Rigidbody2D* body = other.attachedRigidbody(); body && !other.isTrigger())
        Release(*body);
}

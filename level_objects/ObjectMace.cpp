/*
 * Start casts a ray from the head to find where it will land, and without a landing point the
 * crusher never drops. A cycle then runs from IWait or OnTrigger through Drop, OnImpact and
 * IWaitEnd to the tween's rewind, which either rests or begins again. m_stop is true only while
 * the head rests and may be started, and m_shake records that the hero is in range or that a
 * trigger fired. One tween, m_tween, serves both the fall and the way back. The head classes only
 * deal damage and read their amounts from the crusher or their own fields.
 */
#include "level_objects/ObjectMace.h"

#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PointEffector2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void MaceCrusher::VisitFields(FieldVisitor& v) {
    v.Field("m_timeWaitStart", m_timeWaitStart);
    v.Field("m_timeMove", m_timeMove);
    v.Field("m_timeWaitEnd", m_timeWaitEnd);
    v.Field("m_triggerKey", m_triggerKey);
    v.Field("m_ease", m_ease);
    v.Field("m_body", m_body);
    v.Field("m_line", m_line);
    v.Field("m_layer", m_layer);
    v.Field("m_audioOpen", m_audioOpen);
    v.Field("m_audioActive", m_audioActive);
    v.Field("m_alwaysShake", m_alwaysShake);
}

void MaceCrusher::Reflect(TypeBuilder<MaceCrusher>& b) {
    b.Method("MoveByTrigger", &MaceCrusher::MoveByTrigger);
}

void STObjectMace::VisitFields(FieldVisitor& v) {
    MaceCrusher::VisitFields(v);
    v.Field("m_playerDamage", m_playerDamage);
    v.Field("m_monsterDamage", m_monsterDamage);
}

void MaceCrusher::Start() {
    BoxCollider2D* box = GetComponent<BoxCollider2D>();
    m_range = box ? box->size().x : 0;
    m_restPosition = transform().position();
    if (Transform* head = m_body.Get()) {
        m_startPos = head->position().xy();
        const BoxCollider2D* headBox = head->gameObject().GetComponent<BoxCollider2D>();
        const Vec2 offset = headBox ? headBox->offset() : Vec2{};
        const Vec2 origin = head->TransformPoint({offset.x, offset.y, 0}).xy();
        const float half = headBox ? headBox->size().y / 2 : 0;
        const Vec2 up = head->up().xy();
        const RaycastHit2D hit = Physics2D::Raycast(origin, -up, Physics2D::INFINITE_DISTANCE, m_layer.value);
        if (hit) {
            // The head stops half its height short of the surface, so that its edge and not its
            // centre touches. With a height of 2 and a floor at y 0 it ends at y 1.
            m_endPos = hit.point + up * half;
            m_hasEnd = true;
        }
    }
    m_stop = true;
    m_activeByTrigger = !m_triggerKey.empty();
    if (m_activeByTrigger) {
        // A crusher with a key obeys trigger events alone, so its own range box is switched off.
        if (box)
            box->SetEnabled(false);
        Listen(GameController::triggerEvent,
               [this](const std::string& key, bool state, const GameController::ObjectRef&) {
                   OnTrigger(key, state);
               });
    }
}

void MaceCrusher::OnDestroy(DestroyReason) {
    // The looping sound is an object of its own and would play on if it were not destroyed here.
    StopLoopSound();
    m_tween.Kill();
    m_hShakeTween.Kill();
}

void MaceCrusher::OnTriggerEnter2D(Collider2D& other) {
    if (m_activeByTrigger || !LevelObjects::IsPlayer(other))
        return;
    // Set even in the middle of a cycle, because the rewind reads it to decide whether to drop
    // again.
    m_shake = true;
    if (m_stop && m_hasEnd)
        StartCoroutine(IWait());
}

void MaceCrusher::OnTriggerExit2D(Collider2D& other) {
    if (!m_activeByTrigger && LevelObjects::IsPlayer(other))
        m_shake = false;
}

void MaceCrusher::OnTrigger(const std::string& key, bool state) {
    if (key != m_triggerKey || !state || !m_stop || !m_hasEnd)
        return;
    // Nothing clears this in trigger mode, as OnTriggerExit2D ignores such crushers, so their
    // impacts shake the camera.
    m_shake = true;
    m_stop = false;
    Drop();
}

Routine MaceCrusher::IWait() {
    // Cleared before the wait, so that a hero who leaves and comes back during it does not start a
    // second cycle.
    m_stop = false;
    if (m_alwaysShake) {
        // Any earlier tremble ends first, or the rest position would be taken from a shaken one
        // and the crusher would creep sideways.
        StopTrembling();
        m_restPosition = transform().position();
        m_hShakeTween = TransformTweens::ShakePosition(transform(), 0.1f, {0.15f, 0, 0}, 10).SetLoops(-1);
    }
    co_await Seconds(m_timeWaitStart);
    StopTrembling();
    Drop();
    StartLoopSound();
}

void MaceCrusher::StopTrembling() {
    if (!m_hShakeTween)
        return;
    m_hShakeTween.Kill();
    // Killing the shake leaves the transform wherever it happened to be, so it is put back by
    // hand.
    transform().SetPosition(m_restPosition);
}

void MaceCrusher::StartLoopSound() {
    if (!m_sound)
        m_sound = LevelObjects::Sound3D(m_audioOpen, transform().position(), m_range, true);
}

void MaceCrusher::StopLoopSound() {
    if (GameObject* s = m_sound.Get())
        Destroy(s);
    m_sound = nullptr;
}

void MaceCrusher::Drop() {
    // The first drop builds the tween and later ones replay it, so the end point and timing stay
    // as they were then.
    if (m_tween) {
        m_tween.PlayForward();
        return;
    }
    m_tween = BuildDrop(true);
}

TweenHandle MaceCrusher::BuildDrop(bool withReturn) {
    Transform* head = m_body.Get();
    if (!head)
        return {};
    const Ease ease = EaseFromName(m_ease).value_or(DEFAULT_EASE);
    // The callbacks hold a Ref and check it, since the tween could call them after the crusher is
    // gone.
    Ref<MaceCrusher> self(this);
    TweenHandle t = TransformTweens::Move(*head, {m_endPos.x, m_endPos.y, 0}, m_timeMove).SetEase(ease);
    t.OnUpdate([self] {
        MaceCrusher* c = self.Get();
        if (!c || !c->m_line || !c->m_body)
            return;
        // The chain is kept 2 units longer than the distance fallen: 5 units down gives a length
        // of 7.
        c->m_line->size.y = Vec2::Distance(c->m_body->position().xy(), c->m_startPos) + 2;
    });
    t.OnComplete([self] {
        if (MaceCrusher* c = self.Get())
            c->OnImpact();
    });
    if (withReturn) {
        // Keeps the finished tween alive, as IWaitEnd still has to play it backwards.
        t.SetAutoKill(false);
        t.OnRewind([self] {
            MaceCrusher* c = self.Get();
            if (!c)
                return;
            // Back at the top. A triggered crusher rests until its next event, while one with the
            // hero still in range goes straight into another wait.
            if (!c->m_shake || c->m_activeByTrigger)
                c->m_stop = true;
            else
                c->StartCoroutine(c->IWait());
            c->StopLoopSound();
        });
    }
    return t;
}

void MaceCrusher::OnImpact() {
    if (m_shake || m_alwaysShake)
        GameController::ShakeCamera();
    StartCoroutine(IWaitEnd());
    StopLoopSound();
    if (Transform* head = m_body.Get())
        LevelObjects::Sound3D(m_audioActive, head->position(), m_range);
}

Routine MaceCrusher::IWaitEnd() {
    // With a negative wait the rewind never comes, so m_stop stays false and neither the hero nor
    // a trigger event can start another cycle.
    if (m_timeWaitEnd < 0)
        co_return; // stays down for good
    co_await Seconds(m_timeWaitEnd);
    if (!m_tween)
        co_return;
    StartLoopSound();
    m_tween.PlayBackwards();
}

void MaceCrusher::MoveByTrigger() {
    if (!m_hasEnd)
        return;
    // Replaces a drop under way without asking m_stop. The new one starts from where the head is
    // now and is not kept for a return.
    m_tween.Kill();
    m_tween = BuildDrop(false);
}

void MaceHead::VisitFields(FieldVisitor& v) {
    v.Field("m_parent", m_parent);
}

void MaceHead::Start() {
    if (!m_parent)
        m_parent = GetComponentInParent<MaceCrusher>();
    const MaceCrusher* crusher = m_parent.Get();
    // On a crusher that always shakes, the head's effector is left with no push.
    if (crusher && crusher->AlwaysShake())
        if (auto* push = GetComponent<PointEffector2D>())
            push->forceMagnitude = 0;
}

void ObjectMaceChild::VisitFields(FieldVisitor& v) {
    MaceHead::VisitFields(v);
    v.Field("m_damage", m_damage);
}

void ObjectMaceChild::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().IsPendingDestroy())
        Hazards::HeartContact(other, -m_damage);
}

void STObjectMaceChild::Start() {
    // Has to run first, because it may be what finds m_parent, which the cast below reads.
    MaceHead::Start();
    if (const auto* crusher = dynamic_cast<const STObjectMace*>(m_parent.Get()))
        m_damageDealerInfor.Build(crusher->m_playerDamage, &transform());
}

void STObjectMaceChild::OnTriggerEnter2D(Collider2D& other) {
    const auto* crusher = dynamic_cast<const STObjectMace*>(m_parent.Get());
    // Both amounts are read from the crusher at each contact, and a head whose parent is not an
    // STObjectMace deals no damage.
    if (crusher)
        m_damageDealerInfor.Contact(other, crusher->m_playerDamage, crusher->m_monsterDamage);
}

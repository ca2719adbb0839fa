/*
 * Runs the objects that boss fights put into play, driven by a coroutine, tweens, events and
 * messages. The trail spawns its pieces inactive and a coroutine wakes them in turn, each piece
 * carrying its own damage record to the hero. The beam scales itself by tween and listens for the
 * death of the monster at its far end, and the minion sends its boss a share of a hit before
 * taking it. Objects that may vanish during a wait or before a callback are held by Ref and looked
 * up again afterwards.
 */
#include "enemies/BossSupport.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemySpawn.h"
#include "hero/STGameController.h"
#include "level/GameController.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Skin.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using namespace platform;

// ---- Damage trail

void STObjectDealDamageTrailChild::Init(int damage) {
    // The record is filled before m_ready goes up, so the trigger handler never passes on a
    // missing one. The attacker is this piece's own transform, so the hit comes from where the
    // piece stands.
    m_damageDealerInfo = std::make_shared<DamageDealerInfo>();
    m_damageDealerInfo->damage = damage;
    m_damageDealerInfo->critical = false;
    m_damageDealerInfo->attacker = &transform();
    m_ready = true;
}

void STObjectDealDamageTrailChild::OnTriggerEnter2D(Collider2D& other) {
    if (m_ready && other.gameObject().CompareTag("Player"))
        STGameController::HitPlayer(m_damageDealerInfo);
}

void STObjectDealDamageTrail::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_right", m_right);
    v.Field("m_effect", m_effect);
    v.Field("m_effectDistance", m_effectDistance);
    v.Field("m_audioExplode", m_audioExplode);
}

// Lays out the row, then starts the strikes and the countdown to removal. The pieces must exist
// before ISpreadOut starts, because it counts the anchor's children once. It treats each child as
// a piece, so the anchor should hold nothing else.
void STObjectDealDamageTrail::Init(LayerMask enemyContactFilter,
                                   const std::shared_ptr<DamageDealerInfo>& info, int maxQuantity,
                                   int direction) {
    m_enemyContactFilter = enemyContactFilter;
    m_damageDealerInfor = info;
    m_direction = direction;
    m_childCount = maxQuantity;
    if (Transform* anchor = m_right.Get()) {
        for (int i = 1; i <= maxQuantity; ++i) {
            GameObject* piece =
                EnemySpawn::At(m_effect, &anchor->gameObject(), anchor->position(), std::nullopt, false);
            if (!piece)
                continue;
            // Counting from 1 keeps the anchor's own spot free: with a distance of 1.5 and
            // direction -1 the pieces sit at local x -1.5, -3, -4.5 and so on.
            piece->transform().SetLocalPosition(Vec3(m_effectDistance * float(direction * i), 0, 0));
            if (auto* child = piece->GetComponent<STObjectDealDamageTrailChild>())
                child->Init(info ? info->damage : 0);
        }
    }
    StartCoroutine(ISpreadOut());
    // At 0.04 s a piece, a row of up to about 75 pieces has time to strike within these 3 s.
    Destroy(&gameObject(), LIFE_SECONDS);
}

// The strikes keep to a schedule of game time from the start, so frame rounding never stretches the row.
Routine STObjectDealDamageTrail::ISpreadOut() {
    const double t0 = Time::time();
    const Transform* anchor = m_right.Get();
    const size_t count = anchor ? anchor->gameObject().childCount() : 0;
    for (size_t i = 0; i < count; ++i) {
        // Piece 0 strikes at t0 and piece 3 at t0 + 0.12. The 1e-6 of slack accepts a frame that
        // falls short of the moment only by rounding.
        const double strikeAt = t0 + 2 * STRIKE_SECONDS * double(i);
        co_await Until([strikeAt] { return Time::time() >= strikeAt - 1e-6; });
        // The anchor may have gone during the wait, so it is looked up again; a missing piece ends
        // the whole row.
        anchor = m_right.Get();
        GameObject* piece = anchor ? anchor->gameObject().child(i) : nullptr;
        if (!piece)
            co_return;
        Ref<Collider2D> collider(piece->GetComponent<Collider2D>());
        piece->SetActive(true);
        if (!m_audioExplode.empty())
            SoundManager::PlaySound3D(m_audioExplode.address, SOUND_DISTANCE, false,
                                      piece->transform().position().xy());
        if (Collider2D* c = collider.Get())
            c->SetEnabled(true);
        // Only the collider goes off after its 0.02 s; the piece itself is left active, so its
        // effect can play on.
        const double safeAt = strikeAt + STRIKE_SECONDS;
        co_await Until([safeAt] { return Time::time() >= safeAt - 1e-6; });
        if (Collider2D* c = collider.Get())
            c->SetEnabled(false);
    }
}

// ---- Tether beam

void STObjectMagicLine::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_spreadOutTime", m_spreadOutTime);
    v.Field("m_spreadInTime", m_spreadInTime);
}

void STObjectMagicLine::Awake() {
    // Read before SetLength(0), which writes this value back as the y scale; the other way round
    // the beam would lose its authored thickness.
    m_baseScaleY = transform().localScale().y;
    SetLength(0);
    Listen(GameController::monsterDeadEvent, [this](const Ref<GameObject>& monster) {
        // The event carries whichever object died, so it is matched against the owner of the end
        // transform.
        const GameObject* dead = monster.Get();
        const Transform* end = m_end.Get();
        if (dead && end && &dead->transform() == end)
            Shrink();
    });
}

void STObjectMagicLine::OnDestroy(DestroyReason) {
    m_tween.Kill();
}

void STObjectMagicLine::SetLength(float x) {
    transform().SetLocalScale(Vec3(x, m_baseScaleY, 1));
}

void STObjectMagicLine::Init(Transform* start, Transform* end) {
    m_start = start;
    m_end = end;
    if (start)
        transform().SetPosition(start->position());
    // With 5 m between the two ends the scale comes to 2 * 5 - 1 = 9; at 0.5 m or less, or with an
    // end missing, it is 0.
    const float distance = start && end ? (end->position() - start->position()).Magnitude() : 0;
    // Two scale units a metre, one short; never below nothing, which would mirror the beam.
    m_targetScaleX = std::max(0.f, 2 * distance - 1);
    SetLength(0);
    Grow();
}

// Aims the beam once, at the positions of this moment. Update later moves only the starting point,
// so the angle and the target length stay as they were set.
void STObjectMagicLine::Grow() {
    const Transform* start = m_start.Get();
    const Transform* end = m_end.Get();
    Vec2 d = start && end ? (end->position() - start->position()).xy() : Vec2();
    // Two ends at the same spot give no direction, so the angle falls back to 0; an offset of (3,
    // 3) gives 45 degrees.
    const float angle = d.Magnitude() <= 1e-5f ? 0.f : Math::Atan2Deg(d.y, d.x);
    transform().SetEulerAngles(Vec3(0, 0, angle));
    m_tween.Kill();
    Ref<STObjectMagicLine> self(this);
    m_tween = Tweens::Virtual(0, m_targetScaleX, m_spreadOutTime, [self](float x) {
        if (STObjectMagicLine* s = self.Get())
            s->SetLength(x);
    });
}

// Growth is stopped first, so two tweens never write the scale at once. Shrinking starts from the
// current scale, so a beam caught half grown withdraws from there without a jump.
void STObjectMagicLine::Shrink() {
    m_tween.Kill();
    Ref<STObjectMagicLine> self(this);
    m_tween = Tweens::Virtual(transform().localScale().x, 0, m_spreadInTime, [self](float x) {
                  if (STObjectMagicLine* s = self.Get())
                      s->SetLength(x);
              }).OnComplete([self] {
        STObjectMagicLine* s = self.Get();
        if (!s)
            return;
        // Announced before Destroy, while the object can still be reached through the Ref.
        GameController::ObjectDestroyed(Ref<GameObject>(&s->gameObject()));
        Destroy(&s->gameObject());
    });
}

void STObjectMagicLine::Update(float) {
    if (const Transform* start = m_start.Get())
        transform().SetPosition(start->position());
}

// ---- Skeleton-shaped hit box

void BodyBoundingBox::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_boneFollow", m_boneFollow);
}

// Looks everything up before adding anything, so a failed call leaves the object as it was. An
// existing follower is reused, but each successful call adds a polygon, so call it once.
bool BodyBoundingBox::SetupCollider() {
    SkeletonAnimation* anim = GetComponentInParent<SkeletonAnimation>();
    const SkeletonData* data = anim ? anim->Data() : nullptr;
    if (!data)
        return false;
    const int slot = data->FindSlotIndex(m_boneFollow);
    const std::shared_ptr<const Skin> skin = data->FindSkin("default");
    const std::shared_ptr<const Attachment> box =
        slot >= 0 && skin ? skin->GetAttachment(slot, m_boneFollow) : nullptr;
    if (!box || box->type != AttachmentType::BoundingBox)
        return false;
    auto* polygon = gameObject().AddComponent<PolygonCollider2D>();
    polygon->SetIsTrigger(true);
    polygon->SetPoints(box->vertices);
    BoneFollower* follower = GetComponent<BoneFollower>();
    if (!follower)
        follower = gameObject().AddComponent<BoneFollower>();
    follower->skeletonAnimation = anim;
    follower->boneName = m_boneFollow;
    follower->followScale = true;
    return true;
}

// ---- Boss minion

void STMonsterScarecrow::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_audioDead", m_audioDead);
    v.Field("m_collider", m_collider);
    v.Field("Boss", Boss);
}

// The boss's share goes out before the base class handles the hit, because that may lower
// m_currentHP. With 30 points left and a hit of 50, the boss is sent 30 while the minion still
// receives the full 50. Without a boss or a hit record only the base handling runs.
void STMonsterScarecrow::OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) {
    if (STObjectInteractive* boss = Boss.Get(); boss && attackerInfor) {
        // The boss takes at most what the minion had left before this hit.
        auto share = std::make_shared<DamageDealerInfo>();
        share->damage = std::min(int(m_currentHP), attackerInfor->damage);
        // The boss sees the minion as the attacker, not whoever struck the minion.
        share->attacker = &transform();
        SendMessage(boss->gameObject(), "OnHit", std::any(share));
    }
    STObjectMonster::OnHit(attackerInfor);
}

void STMonsterScarecrow::Dead() {
    STObjectMonster::Dead();
    if (Collider2D* c = m_collider.Get())
        c->SetEnabled(false);
}

// Destroy comes last, after the base class has finished with the object and the sound has been
// started.
void STMonsterScarecrow::OnDeadFinish() {
    STObjectMonster::OnDeadFinish();
    if (!m_audioDead.empty())
        SoundManager::PlaySound(m_audioDead.address, false, false);
    Destroy(&gameObject());
}

/*
 * Gives flying monsters their shared steering, facing, wing sound and hit pause, as helpers for
 * the derived kinds to call. The sign of the x scale carries the facing: Awake splits it into
 * m_direction and a positive base scale, and UpdateDirection joins them again. The wing sound is
 * held by reference from PlaySoundFly to StopSoundFly, and OnDestroy stops it too, so the loop
 * does not outlive its monster.
 */
#include "enemies/STMonsterAirborne.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "enemies/STEnemyBullet.h"
#include "enemies/STMonsterActiveRange.h"
#include "hero/STObjectDealDamage.h"
#include "hero/STPlayerStats.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {
// The share of the upper bound a lower bound is taken down to when it is not below it.
constexpr float LOWER_CLAMP = 0.95f;
} // namespace

void STMonsterAirborne::VisitFields(FieldVisitor& v) {
    STObjectMonster::VisitFields(v);
    v.Field("m_bodyDamage", m_bodyDamage);
    v.Field("m_bodyDamageDealer", m_bodyDamageDealer);
    v.Field("m_audioFly", m_audioFly);
    v.Field("m_audioDead", m_audioDead);
    v.Field("activeRangeCollider", activeRangeCollider);
    v.Field("deactiveRangeCollider", deactiveRangeCollider);
}

void STMonsterAirborne::Awake() {
    STObjectMonster::Awake();
    const Vec3 scale = transform().localScale();
    // The sign is taken off so that m_direction alone decides the facing: an x scale of -2 becomes
    // base 2 with direction -1, and turning right later gives +2.
    m_baseScale = Vec2(std::fabs(scale.x), std::fabs(scale.y));
    m_direction = scale.x > 0 ? 1 : -1;
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->UpdateDamage(m_bodyDamage);
    if (GameObject* group = HealthBarGroup())
        group->transform().SetLocalScale(Vec3(float(m_direction), 1, 1));
}

void STMonsterAirborne::OnEnable() {
    if (m_enabledOnce)
        return;
    // Set before the hook runs, so being enabled again, even from within the hook, does not repeat
    // it.
    m_enabledOnce = true;
    OnFirstEnable();
}

void STMonsterAirborne::StartBehaviour() {
    STObjectMonster::StartBehaviour();
    ShowAreas(true);
}

void STMonsterAirborne::PauseBehaviour() {
    STObjectMonster::PauseBehaviour();
    ShowAreas(false);
}

void STMonsterAirborne::ShowAreas(bool on) {
    if (CircleCollider2D* area = activeRangeCollider.Get())
        area->gameObject().SetActive(on);
    if (CircleCollider2D* area = deactiveRangeCollider.Get())
        area->gameObject().SetActive(on);
}

void STMonsterAirborne::OnDestroy(DestroyReason reason) {
    STObjectMonster::OnDestroy(reason);
    StopSoundFly();
}

void STMonsterAirborne::OnDeadFinish() {
    STObjectMonster::OnDeadFinish();
    Destroy(&gameObject());
}

Vec2 STMonsterAirborne::Toward(Vec2 from, Vec2 to) {
    return STEnemyBullet::FlightDirection(to - from);
}

Vec2 STMonsterAirborne::HoverOffset(float lower, float higher) {
    // Written as a negation so that a NaN bound is replaced as well. Bounds of 3 and 2 become 1.9
    // and 2, which leaves a narrow arc near the top that draws can still hit.
    if (!(lower < higher))
        lower = higher * LOWER_CLAMP;
    for (int i = 0; i < HOVER_TRIES; ++i) {
        // Normalising first puts the draw on the circle itself. With bounds 1 and 2, heights from
        // 1 up pass, which is the upper 120 degrees or about one draw in three.
        const Vec2 offset = STEnemyBullet::FlightDirection(Random::InsideUnitCircle()) * higher;
        if (offset.y >= lower)
            return offset;
    }
    return Vec2(0, higher);
}

void STMonsterAirborne::UpdateDirection(int dir) {
    m_direction = dir;
    const float depth = transform().localScale().z;
    transform().SetLocalScale(Vec3(m_baseScale.x * float(dir), m_baseScale.y, depth));
    if (GameObject* group = HealthBarGroup())
        group->transform().SetLocalScale(Vec3(float(dir), 1, 1));
}

bool STMonsterAirborne::HeroPosition(Vec2& out) {
    const STPlayerStats* hero = Player();
    if (!hero)
        return false;
    out = hero->transform().position().xy();
    return true;
}

void STMonsterAirborne::FaceHeroOutsideBand(float x) {
    Vec2 hero;
    // Inside the band the old facing stays, so the monster does not flip to and fro above the
    // hero. At x = 3 with the hero at 4.5 the gap is 1.5, and it turns right.
    if (!HeroPosition(hero) || std::fabs(x - hero.x) <= FACING_BAND)
        return;
    UpdateDirection(x < hero.x ? 1 : -1);
}

void STMonsterAirborne::SteerTo(Vec2 point, Vec2 speed) {
    Rigidbody2D* body = myRigidbody.Get();
    if (!body)
        return;
    const Vec2 d = Toward(body->position(), point);
    // Direction (0.8, 0.6) with factors (5, 2) gives (4, 1.2), so unequal factors bend the path
    // away from the straight line. The speed does not drop on approach; only at the point itself
    // does it become zero.
    const Vec2 v(d.x * speed.x, d.y * speed.y);
    if (std::isfinite(v.x) && std::isfinite(v.y))
        body->SetVelocity(v);
}

void STMonsterAirborne::StopFlight() {
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetVelocity(Vec2());
}

void STMonsterAirborne::PlaySoundFly() {
    // A loop that is still alive is kept, so repeated calls do not stack sounds.
    if (m_soundFly || isDead() || m_audioFly.empty())
        return;
    m_soundFly =
        SoundManager::PlaySound3D(m_audioFly.address, SOUND_DISTANCE, true, transform().position().xy());
}

void STMonsterAirborne::StopSoundFly() {
    if (GameObject* sound = m_soundFly.Get())
        Destroy(sound);
    m_soundFly = nullptr;
}

bool STMonsterAirborne::IsHeroBody(const Ref<Collider2D>& other) {
    const Collider2D* c = other.Get();
    // A missing collider counts as the body, so a report without one is still heeded.
    return !c || c->offset().y >= STMonsterActiveRange::BODY_OFFSET_Y;
}

void STMonsterAirborne::StartHitPause() {
    m_hitRoutine = StartCoroutine(IHit());
}

void STMonsterAirborne::StopRoutines() {
    StopAllCoroutines();
    m_hitting = false;
}

Routine STMonsterAirborne::IHit() {
    // Hits at 0 and 0.3 seconds run two of these side by side, and the flag clears at 0.5, not
    // 0.8.
    m_hitting = true;
    co_await Seconds(HIT_PAUSE);
    m_hitting = false;
}

void STMonsterAirborne::FallDead() {
    if (STObjectDealDamage* dealer = m_bodyDamageDealer.Get())
        dealer->gameObject().SetActive(false);
    if (Rigidbody2D* body = myRigidbody.Get())
        body->SetGravityScale(DEAD_GRAVITY_SCALE);
}

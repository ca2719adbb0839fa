/*
 * Holds two crates that break and throw rewards, and a hitter that breaks one of them.
 * STCrackingBox breaks through damage: OnHit remembers the dealer, Dead starts the delayed throw
 * and shows the effect, and the crate is removed once both the throw and the dead animation have
 * finished. ObjectCrackingBox breaks when the hero collides with it and is removed on a timer.
 * STObjectBoxHitter sends an STCrackingBox a hit worth its full health, so it takes the same path
 * as other damage.
 */
#include "level_objects/STCrackingBox.h"

#include "level/DamageDealerInfo.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

namespace {
void PlayOneOf(const std::vector<std::string>& clips) {
    if (auto clip = Random::Pick(clips))
        LevelObjects::Sound(*clip);
}
} // namespace

void STCrackingBox::VisitFields(FieldVisitor& v) {
    STObjectInteractive::VisitFields(v);
    v.Field("m_rewards", m_rewards);
    v.Field("m_force", m_force);
    v.Field("m_brokenDelay", m_brokenDelay);
    v.Field("m_effectBroken", m_effectBroken);
    v.Field("m_coinObj", m_coinObj);
    v.Field("m_heartObj", m_heartObj);
    v.Field("m_healPotionMini", m_healPotionMini);
    v.Field("m_healPotionLarge", m_healPotionLarge);
    v.Field("m_audiosBreak", m_audiosBreak);
}

void STCrackingBox::Awake() {
    STObjectInteractive::Awake();
    // The parent is recorded here and the rewards are thrown under it later, even if the crate has
    // been moved to another parent by then.
    m_parent = gameObject().parent();
    m_collider = GetComponent<BoxCollider2D>();
}

void STCrackingBox::Start() {
    LevelObjects::Loop(skeleton.Get(), "idle");
}

void STCrackingBox::OnHit(const std::shared_ptr<DamageDealerInfo>& info) {
    // Stored before the base class handles the hit, so BreakEffect can find the attacker even if
    // that call ends in Dead.
    m_damageDealer = info;
    STObjectInteractive::OnHit(info);
}

// The effect shows at once, while the sound, the loss of the collider and the rewards wait for
// m_brokenDelay inside IBreak.
void STCrackingBox::Dead() {
    STObjectInteractive::Dead();
    StartCoroutine(IBreak());
    BreakEffect();
}

void STCrackingBox::BreakEffect() {
    GameObject* effect = m_effectBroken.Get();
    if (!effect)
        return;
    InstantiateOptions options;
    options.parent = gameObject().parent();
    GameObject* fx = Instantiate(*effect, options);
    if (!fx)
        return;
    // The copy takes its place from the effect object and not from the crate. Placing, scaling and
    // turning come before SetActive, so it does not appear in the wrong pose.
    fx->transform().SetPosition(effect->transform().position());
    fx->transform().SetLocalScale({1, 1, 1});
    const Transform* attacker = m_damageDealer ? m_damageDealer->attacker.Get() : nullptr;
    // With the crate at x 4, an attacker at x 6 turns the effect by 90 degrees. One at x 2, or a
    // hit with no known attacker, leaves its rotation alone.
    if (attacker && attacker->position().x > transform().position().x)
        fx->transform().SetEulerAngles({0, 0, 90});
    fx->SetActive(true);
}

const AssetRef& STCrackingBox::TemplateOf(CrackingChestRewardType type) const {
    switch (type) {
    case CrackingChestRewardType::Heart:
        return m_heartObj;
    case CrackingChestRewardType::HealPotionMini:
        return m_healPotionMini;
    case CrackingChestRewardType::HealPotionLarge:
        return m_healPotionLarge;
    // Any type without a case of its own throws coins.
    default:
        return m_coinObj;
    }
}

Routine STCrackingBox::IBreak() {
    co_await Seconds(m_brokenDelay);
    PlayOneOf(m_audiosBreak);
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    // Each row draws its own number, so one crate may throw several rewards or none.
    for (const CrackingChestReward& row : m_rewards)
        if (row.Drops(Random::RangeInt(0, 100)))
            CrackingRewards::Throw(TemplateOf(row.rewardType), row.value, transform().position(),
                                   m_parent.Get(), m_force, true);
    // Set even when no row dropped anything; otherwise an unlucky crate would never be removed.
    m_thrown = true;
    RemoveWhenDone();
}

// The crate goes when both its dead animation and its throw are over; a crate whose death has no
// animation would otherwise stand broken in the level for good.
void STCrackingBox::OnDeadFinish() {
    m_deadFinished = true;
    RemoveWhenDone();
}

// Called from both ends. The earlier call finds the other flag still false and does nothing; the
// later one destroys the crate, whichever of the two it is.
void STCrackingBox::RemoveWhenDone() {
    if (m_deadFinished && m_thrown)
        Destroy(&gameObject());
}

void ObjectCrackingBox::VisitFields(FieldVisitor& v) {
    v.Field("m_rewards", m_rewards);
    v.Field("m_force", m_force);
    v.Field("m_brokenDelay", m_brokenDelay);
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_coinObj", m_coinObj);
    v.Field("m_heartObj", m_heartObj);
    v.Field("m_audiosBreak", m_audiosBreak);
}

void ObjectCrackingBox::Start() {
    m_collider = GetComponent<BoxCollider2D>();
    LevelObjects::Loop(m_skeleton.Get(), "idle");
}

void ObjectCrackingBox::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject.Get();
    if (m_broken || m_breaking || !other || !other->CompareTag(LevelObjects::PLAYER_TAG))
        return;
    // m_broken stays false until the delay is over, so this flag covers the wait. Without it,
    // every further contact in that time would start another IBreak and throw the rewards again.
    m_breaking = true;
    StartCoroutine(IBreak());
}

Routine ObjectCrackingBox::IBreak() {
    co_await Seconds(m_brokenDelay);
    m_broken = true;
    PlayOneOf(m_audiosBreak);
    if (BoxCollider2D* c = m_collider.Get())
        c->SetEnabled(false);
    LevelObjects::PlayOnce(m_skeleton.Get(), "broken2");
    // Hearts have their own template here and every other type throws a coin. The rewards go under
    // the crate's parent, so they are not destroyed with the crate.
    for (const CrackingChestReward& row : m_rewards)
        if (row.Drops(Random::RangeInt(0, 100)))
            CrackingRewards::Throw(row.rewardType == CrackingChestRewardType::Heart ? m_heartObj : m_coinObj,
                                   row.value, transform().position(), gameObject().parent(), m_force, false);
    // The delay leaves the crate standing for a while, so "broken2" can be seen.
    Destroy(&gameObject(), 1);
}

void STObjectBoxHitter::OnCollisionEnter2D(const Collision2D& collision) {
    if (GameObject* g = collision.gameObject.Get())
        Strike(*g);
}

// Targets without an STCrackingBox are ignored. A crate with a maxHP of 30 gets a hit of 30.
void STObjectBoxHitter::Strike(GameObject& target) {
    STCrackingBox* crate = target.GetComponent<STCrackingBox>();
    if (!crate)
        return;
    auto info = std::make_shared<DamageDealerInfo>();
    info->damage = int(crate->maxHP);
    // The hitter is named as the attacker, so BreakEffect can tell which side the blow came from.
    info->attacker = &transform();
    // The message carries a shared pointer to DamageDealerInfo, and whoever unwraps it must ask
    // for exactly that type.
    SendMessage(target, "OnHit", std::any(info));
}

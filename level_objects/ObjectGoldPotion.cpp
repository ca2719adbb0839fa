/*
 * Decides what the golden circle may remove and runs the circle from its release to its end.
 * Prepare and Update keep m_offered in step with what lies in reach, and Offered reports it.
 * Broken activates the collider and starts a tween that widens it, while ObjectGoldPotionChild
 * draws the ring and removes what the collider touches. Both the offer and the removal ask
 * GoldPotionTargets::Find, so they agree on what counts. The potion destroys itself when the tween
 * completes.
 */
#include "level_objects/ObjectGoldPotion.h"

#include "enemies/ObjectBase.h"
#include "enemies/STObjectMonster.h"
#include "level/GameController.h"
#include "level_objects/ItemDropper.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/tween/Tweens.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
// The older hit-point generation turns only when its Transform() accepts (the base answers no).
GameObject* OlderBaseTarget(GameObject& touched) {
    // Transform() is asked last, so a dead or already destroyed object never gets the question.
    // AnyInReach comes through here too, so it is asked on mere looks as well as on the removal
    // itself.
    ObjectBase* base = touched.GetComponentInParent<ObjectBase>();
    if (!base || base->isDead() || base->gameObject().IsPendingDestroy() || !base->Transform())
        return nullptr;
    return &base->gameObject();
}
} // namespace

std::function<GameObject*(GameObject&)> GoldPotionTargets::older = OlderBaseTarget;

GameObject* GoldPotionTargets::Find(GameObject& touched) {
    if (touched.IsPendingDestroy())
        return nullptr;
    // A monster here or above settles the answer, dead or not; `older` is asked only when there is
    // none. The pending check keeps a monster with several colliders from being taken twice.
    if (STObjectMonster* monster = touched.GetComponentInParent<STObjectMonster>())
        return monster->isDead() || monster->gameObject().IsPendingDestroy() ? nullptr
                                                                             : &monster->gameObject();
    return older ? older(touched) : nullptr;
}

bool GoldPotionTargets::AnyInReach(Vec3 center, float radius) {
    // The mask takes in every layer, because Find does the sorting; the first acceptable object
    // ends the search.
    for (Collider2D* c : Physics2D::OverlapCircleAll(center.xy(), radius, ~0u))
        if (c && Find(c->gameObject()))
            return true;
    return false;
}

void ObjectGoldPotion::VisitFields(FieldVisitor& v) {
    RewardBubble::VisitFields(v);
    v.Field("m_showTime", m_showTime);
    v.Field("m_radius", m_radius);
    v.Field("m_effColiider", m_effColiider);
    v.Field("m_claimEff", m_claimEff);
    v.Field("m_spreadEff", m_spreadEff);
    v.Field("m_coreSpreadEff", m_coreSpreadEff);
    v.Field("m_core2SpreadEff", m_core2SpreadEff);
    v.Field("m_audioCollect", m_audioCollect);
    v.Field("m_audioSpread", m_audioSpread);
}

void ObjectGoldPotion::Awake() {
    RewardBubble::Awake();
    // Inactive until Broken, so the circle turns nothing while the potion is still closed.
    if (CircleCollider2D* circle = m_effColiider.Get())
        circle->gameObject().SetActive(false);
}

void ObjectGoldPotion::Prepare() {
    // Thrown by a drop bubble, the potion is still no video of that bubble's.
    if (Dropable* dropable = gameObject().GetComponent<Dropable>())
        dropable->hasAds = false;
    for (ParticleSystem* core : {m_coreSpreadEff.Get(), m_core2SpreadEff.Get()}) {
        if (!core)
            continue;
        // The core particles live as long as the circle grows and are as wide as its final
        // diameter: by default 3 seconds and 2 * 4 = 8 metres.
        core->startLifetime = MinMaxFloat::Constant(m_showTime);
        core->startSize = MinMaxFloat::Constant(2 * m_radius);
    }
    m_offered = m_isFree || GoldPotionTargets::AnyInReach(transform().position(), m_radius);
}

bool ObjectGoldPotion::Offered() const {
    return m_offered;
}

void ObjectGoldPotion::Update(float dt) {
    RewardBubble::Update(dt);
    if (m_isFree || state() != State::Shown)
        return;
    // Monsters come and go: the video mark shows only while the circle would take something.
    m_offerCheck -= dt;
    if (m_offerCheck > 0)
        return;
    // Each look is an overlap query, so there are at most five a second. The timer starts at 0,
    // which makes the first shown frame look at once.
    m_offerCheck = 0.2f;
    const bool offered = GoldPotionTargets::AnyInReach(transform().position(), m_radius);
    if (offered != m_offered) {
        m_offered = offered;
        UpdateForm();
    }
}

void ObjectGoldPotion::AfterVideo() {
    TrackingManager::WatchAdsGoldPotion();
}

void ObjectGoldPotion::Broken() {
    HideToken();
    GameController::EatItem();
    if (SkeletonAnimation* wings = m_background.Get())
        wings->gameObject().SetActive(false);
    if (GameObject* mark = m_iconAds.Get())
        mark->SetActive(false);
    for (ParticleSystem* fx : {m_claimEff.Get(), m_spreadEff.Get()})
        if (fx)
            fx->Play();
    const Vec3 at = transform().position();
    m_collectSound = LevelObjects::Sound3D(m_audioCollect, at, 5);
    m_spreadSound = LevelObjects::Sound3D(m_audioSpread, at, 5);
    m_spreading = true;
    CircleCollider2D* circle = m_effColiider.Get();
    if (circle) {
        // Zeroed before activation; otherwise the circle would start out touching things at its
        // stored radius.
        circle->SetRadius(0);
        circle->gameObject().SetActive(true);
    }
    // The callbacks look these up again on each call, since the circle or the potion may be gone
    // by then.
    Ref<CircleCollider2D> grow = circle;
    Ref<ObjectGoldPotion> self = this;
    // Growth is linear: with the defaults the radius is 2 metres after 1.5 seconds.
    m_spreadTween = Tweens::Virtual(0, m_radius, m_showTime,
                                    [grow](float r) {
                                        if (CircleCollider2D* c = grow.Get())
                                            c->SetRadius(r);
                                    })
                        .SetEase(Ease::Linear)
                        .SetAutoKill(false)
                        .SetTarget(gameObject().GetInstanceID())
                        .OnComplete([self] {
                            if (ObjectGoldPotion* potion = self.Get()) {
                                potion->StopSounds();
                                Destroy(&potion->gameObject());
                            }
                        });
}

void ObjectGoldPotion::StopSounds() {
    // The references are cleared as well, so a second call finds nothing left to destroy.
    for (Ref<GameObject>* sound : {&m_collectSound, &m_spreadSound}) {
        if (GameObject* s = sound->Get())
            Destroy(s);
        *sound = nullptr;
    }
}

void ObjectGoldPotion::OnDestroy(DestroyReason) {
    // With SetAutoKill(false) the tween does not end itself on completion, so it is killed here.
    m_spreadTween.Kill(false);
}

void ObjectGoldPotionChild::VisitFields(FieldVisitor& v) {
    v.Field("m_audioTransform", m_audioTransform);
    v.Field("m_transformEff", m_transformEff);
}

void ObjectGoldPotionChild::LateUpdate(float) {
    // The ring picture is drawn as wide as the circle reaches.
    CircleCollider2D* circle = gameObject().GetComponent<CircleCollider2D>();
    SpriteRenderer* ring = gameObject().GetComponent<SpriteRenderer>();
    if (circle && ring)
        ring->size = {2 * circle->radius(), 2 * circle->radius()};
}

void ObjectGoldPotionChild::OnTriggerEnter2D(Collider2D& other) {
    GameObject* target = GoldPotionTargets::Find(other.gameObject());
    if (!target)
        return;
    m_sounds.emplace_back(LevelObjects::Sound3D(m_audioTransform, transform().position(), 5));
    ++m_transformed;
    if (const GameObject* sparks = Templates::Get(m_transformEff.address)) {
        InstantiateOptions options;
        // Parented beside the target, not under it, so the sparks outlast its destruction.
        options.parent = target->parent();
        options.worldPosition = target->transform().position();
        Instantiate(*sparks, options);
    }
    // Turned to gold, the monster is gone as a kill of the hero's: its wiring and the kill count go on.
    if (STObjectMonster* monster = target->GetComponent<STObjectMonster>()) {
        // Runs before Destroy, while the target can still be handed on. Objects accepted through
        // `older` without this component skip both calls and are just removed.
        if (!monster->deadKeyTrigger.empty())
            GameController::DoTrigger(monster->deadKeyTrigger, true, Ref<GameObject>(target));
        GameController::MonsterDead(Ref<GameObject>(target));
    }
    Destroy(target);
}

void ObjectGoldPotionChild::OnDestroy(DestroyReason) {
    for (Ref<GameObject>& s : m_sounds)
        if (GameObject* sound = s.Get())
            Destroy(sound);
    m_sounds.clear();
}

/*
 * Runs the hero's stay in the water with two coroutines: one drains his health each second, the
 * other moves the bubble and raises his mass each frame. m_player links them to the triggers: a
 * successful Take on entry starts them, and exit stops them before Restore. Other moving bodies
 * only make the sound, apart from boxes, which also get a fixed mass.
 */
#include "level_objects/ObjectWater.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level_objects/HazardDamage.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace platform;

void ObjectWater::VisitFields(FieldVisitor& v) {
    v.Field("m_size", m_size);
    v.Field("m_renderer", m_renderer);
    v.Field("m_boxCollider", m_boxCollider);
    v.Field("m_buoyancyEffector", m_buoyancyEffector);
    v.Field("m_soundFall", m_soundFall);
    v.Field("m_splash", m_splash);
    v.Field("m_bubble", m_bubble);
}

void ObjectWater::Start() {
    AdjustComponentSizes();
    ShowBubble(false);
}

void ObjectWater::AdjustComponentSizes() {
    if (BoxCollider2D* box = m_boxCollider.Get()) {
        box->SetSize(m_size);
        box->SetOffset({0, -m_size.y / 8});
    }
    // The surface lies half a metre below the top of the trigger box. With a height of 2 the box
    // centre is at -0.25, its top at 0.75 and the surface at 0.25.
    if (BuoyancyEffector2D* float_ = m_buoyancyEffector.Get())
        float_->surfaceLevel = -m_size.y / 8 + m_size.y / 2 - 0.5f;
    if (Transform* picture = m_renderer.Get())
        picture->SetLocalScale({m_size.x, m_size.y + 0.5f, 1});
}

void ObjectWater::PlaySplash(Vec3 position) {
    if (GameObject* fx = Hazards::SpawnEffect(m_splash, &transform(), position))
        Destroy(fx, 1);
}

void ObjectWater::ShowBubble(bool show) {
    if (GameObject* bubble = m_bubble.Get())
        bubble->SetActive(show);
}

void ObjectWater::OnTriggerEnter2D(Collider2D& other) {
    Rigidbody2D* body = MovingBodyOf(other);
    if (!body)
        return;
    LevelObjects::Sound3D(m_soundFall, other.transform().position(), 10);
    if (LevelObjects::IsHeroBody(other)) {
        // A contact that Take refuses starts no second drain.
        if (m_player.Take(other))
            StartCoroutine(IPlayerDead());
        return;
    }
    if (other.gameObject().CompareTag("object-box"))
        body->SetMass(40);
}

Routine ObjectWater::IPlayerDead() {
    StartCoroutine(IUpdateBubble());
    for (;;) {
        // Tested before each wait, so a hero with no health left, or with no game info at all, is
        // defeated at once rather than a second later.
        if (!MainModel::gameInfo || MainModel::gameInfo->health <= 0) {
            ShowBubble(false);
            // Out of air: the hearts alone would leave him floating with no controls.
            Hazards::DefeatHero(&transform());
            co_return;
        }
        co_await Seconds(1);
        GameController::ActiveInput(false);
        GameController::UpdateHealth(-1);
    }
}

Routine ObjectWater::IUpdateBubble() {
    co_await Seconds(0.5);
    // The hero may no longer be held after the half second, and then the bubble must stay hidden.
    if (!m_player.body())
        co_return;
    ShowBubble(true);
    while (Rigidbody2D* body = m_player.body()) {
        if (GameObject* bubble = m_bubble.Get())
            bubble->transform().SetPosition(body->transform().position() + Vec3{0, 0.7f, 0});
        // Added once per frame, so 60 frames make him 30 heavier; he sinks deeper the longer he
        // stays.
        body->SetMass(body->mass() + 0.5f);
        co_await NextFrame();
    }
    ShowBubble(false);
}

void ObjectWater::OnTriggerExit2D(Collider2D& other) {
    if (!MovingBodyOf(other))
        return;
    // Player colliders other than the held body are ignored, so the stay goes on until the body
    // itself leaves.
    if (LevelObjects::IsPlayer(other)) {
        if (!m_player.Holds(other) || !LevelObjects::IsHeroBody(other))
            return;
        // Both routines must end before Restore, or another frame could add to the mass just given
        // back. A stopped routine does not reach its own hiding of the bubble, so that is done
        // here.
        StopAllCoroutines();
        ShowBubble(false);
        m_player.Restore();
        GameController::ActiveInput(true);
        return;
    }
    LevelObjects::Sound3D(m_soundFall, other.transform().position(), 10);
}

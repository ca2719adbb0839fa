/*
 * A checkpoint that works once. One frame after Start it records the poses of its reset objects;
 * the player's first touch saves the position, lights the point up and may give a reward and a
 * healing orb. m_saved marks a point as used, while m_active marks the one whose objects are put
 * back when a save is loaded. A later checkedPointEvent clears m_active on points already used.
 */
#include "level_objects/ObjectSavePoint.h"

#include <algorithm>

#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "level_objects/ObjectHeal.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/message/Message.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"

using namespace platform;

void ObjectSavePoint::VisitFields(FieldVisitor& v) {
    v.Field("m_resetObjects", m_resetObjects);
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_effect", m_effect);
    v.Field("m_text", m_text);
    v.Field("m_audio", m_audio);
    v.Field("m_healValue", m_healValue);
    v.Field("m_objectHeal", m_objectHeal);
    v.Field("m_invisible", m_invisible);
    v.Field("m_hasReward", m_hasReward);
    v.Field("m_chestIcon", m_chestIcon);
}

void ObjectSavePoint::Awake() {
    Listen(GameController::checkedPointEvent, [this] {
        if (m_saved)
            m_active = false;
    });
    Listen(GameController::loadSavePointEvent, [this](std::optional<Vec2>) {
        if (!m_active)
            return;
        // The two lists match by index; an object that was missing at set-up has an invalid entry
        // and is skipped.
        for (size_t i = 0; i < m_resetObjects.size() && i < m_cache.size(); ++i) {
            GameObject* g = m_resetObjects[i].Get();
            if (!g || !m_cache[i].valid)
                continue;
            g->transform().SetPosition(m_cache[i].position);
            g->transform().SetRotation(m_cache[i].rotation);
            g->transform().SetLocalScale(m_cache[i].scale);
            // A crate put back must not carry on with the fall it had when the hero died.
            if (Rigidbody2D* body = g->GetComponent<Rigidbody2D>()) {
                body->SetPosition(m_cache[i].position.xy());
                body->SetVelocity({});
                body->SetAngularVelocity(0);
            }
        }
    });
}

void ObjectSavePoint::Start() {
    StartCoroutine(ISetUp());
}

Routine ObjectSavePoint::ISetUp() {
    // Waiting a frame lets the other objects run their own start-up before their poses are
    // recorded.
    co_await NextFrame();
    LevelObjects::Loop(m_skeleton.Get(), "idle");
    m_saved = m_active = false;
    // Level 3 of world 1 gives "3/1", the key under which the reward is remembered.
    if (const auto& info = MainModel::gameInfo)
        m_currentLevelWorld = std::to_string(info->level) + "/" + std::to_string(info->world);
    const auto offered = PlayerPrefController::GetCheckpointReward();
    // A reward already recorded for this level is not offered again.
    if (std::find(offered.begin(), offered.end(), m_currentLevelWorld) != offered.end())
        m_hasReward = false;
    m_cache.clear();
    for (auto& o : m_resetObjects) {
        ObjectCache c;
        if (GameObject* g = o.Get()) {
            SendMessage(*g, "AllowReset", true); // key-driven movers may put themselves back on a revival
            c = {g->transform().position(), g->transform().rotation(), g->transform().localScale(), true};
        }
        // Pushed even for an empty slot, to keep the indices aligned with m_resetObjects.
        m_cache.push_back(c);
    }
    // Invisible means transparent, not disabled: the point still saves, heals and rewards. Passing
    // true also reaches inactive children, which matters because the effect and the text may not
    // be switched on until the touch.
    if (m_invisible) {
        if (SkeletonAnimation* s = m_skeleton.Get())
            s->color = Color(1, 1, 1, 0);
        if (GameObject* e = m_effect.Get())
            for (ParticleSystem* p : e->GetComponentsInChildren<ParticleSystem>(true))
                p->startColor = MinMaxColor::Constant(Color(1, 1, 1, 0));
        if (GameObject* t = m_text.Get())
            for (Drawable* d : t->GetComponentsInChildren<Drawable>(true))
                d->color = Color(1, 1, 1, 0);
    }
    if (m_hasReward)
        if (GameObject* chest = m_chestIcon.Get())
            chest->SetActive(true);
}

void ObjectSavePoint::OnTriggerEnter2D(Collider2D& other) {
    if (m_saved || !LevelObjects::IsPlayer(other))
        return;
    if (!m_invisible)
        LevelObjects::Sound3D(m_audio, transform().position(), 5);
    if (m_skeleton)
        StartCoroutine(ILightUp());
    if (GameObject* e = m_effect.Get())
        e->SetActive(true);
    if (GameObject* t = m_text.Get())
        t->SetActive(true);
    if (m_hasReward) {
        MainController::OpenPopup(PopupType::Checkpoint, true);
        if (GameObject* chest = m_chestIcon.Get())
            chest->SetActive(false);
        // Recorded at once, so the next set-up of this level finds the key and drops the reward.
        PlayerPrefController::SetCheckpointReward(m_currentLevelWorld);
    }
    const Vec3 at = transform().position();
    // The saved position is one unit above the point: a point at (4, 2) saves (4, 3).
    GameController::SavePoint({at.x, at.y + 1});
    // Set after SavePoint, so a checkedPointEvent raised during that call cannot leave this point
    // inactive.
    m_saved = m_active = true;
    // A heal value of zero or less, or a template that is not found, means no orb. The orb shares
    // this point's parent, appears one unit above it and is given the touching object's transform.
    if (m_healValue > 0)
        if (const GameObject* source = Templates::Get(m_objectHeal.address)) {
            InstantiateOptions options;
            options.parent = gameObject().parent();
            options.worldPosition = at + Vec3(0, 1, 0);
            options.rotation = Quat();
            if (GameObject* orb = Instantiate(*source, options))
                if (ObjectHeal* heal = orb->GetComponent<ObjectHeal>())
                    heal->Init(m_healValue, at, &other.gameObject().transform());
        }
}

Routine ObjectSavePoint::ILightUp() {
    co_await Frames(3);
    // The callback holds its own reference to the skeleton, so "on_loop" can follow "on" without
    // using this object.
    Ref<SkeletonAnimation> skeleton = m_skeleton;
    LevelObjects::PlayOnce(skeleton.Get(), "on",
                           [skeleton] { LevelObjects::Loop(skeleton.Get(), "on_loop"); });
}

#include "level_objects/ObjectSwitch.h"

#include <cmath>

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

Event<const Ref<GameObject>&> ObjectSwitch::s_masterEvent;
Event<Vec3, Vec3, const std::string&, bool> ObjectSwitch::s_syncTransformEvent;

void ObjectSwitch::Reflect(TypeBuilder<ObjectSwitch>& b) {
    b.Method("ResetState", &ObjectSwitch::ResetState);
}

void ObjectSwitch::VisitFields(FieldVisitor& v) {
    v.Field("m_keys", m_keys);
    v.Field("m_syncKey", m_syncKey);
    v.Field("m_invert", m_invert);
    v.Field("m_switchJoin", m_switchJoin);
    v.Field("m_audio", m_audio);
}

void ObjectSwitch::Start() {
    m_on = false;
    Listen(s_masterEvent, [this](const Ref<GameObject>& lever) { m_master = lever.Get() == &gameObject(); });
    Listen(s_syncTransformEvent, [this](Vec3 pos, Vec3 euler, const std::string& key, bool on) {
        if (LevelObjects::MirrorHandle(m_switchJoin.Get(), m_master, m_syncKey, key, pos, euler))
            m_on = on;
    });
}

void ObjectSwitch::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::IsHeroBody(other))
        m_heroBody = &other;
    if (m_master || !LevelObjects::IsPlayer(other))
        return;
    s_masterEvent.Raise(&gameObject());
}

void ObjectSwitch::LetHeroPass() {
    // Walking into the handle swings it over; once it is past upright it leans away from him and would
    // stand in his way at its limit like a wall. From then on he walks through it until he is clear of it,
    // and walking back the other way finds it leaning towards him again, to push back.
    GameObject* handle = m_switchJoin.Get();
    Collider2D* hero = m_heroBody.Get();
    if (!handle || !hero)
        return;
    const float lean = handle->transform().up().x; // > 0: the handle's top leans right of its pivot
    const float side = hero->transform().position().x - handle->transform().position().x;
    const bool leansAway = lean * side < 0;
    for (Collider2D* part : handle->GetComponents<Collider2D>()) {
        if (part->isTrigger())
            continue;
        const bool inside =
            Physics2D::GetIgnoreCollision(*part, *hero) && part->bounds().Intersects(hero->bounds());
        Physics2D::IgnoreCollision(*part, *hero, leansAway || inside);
    }
}

void ObjectSwitch::Update(float) {
    GameObject* handle = m_switchJoin.Get();
    if (!handle)
        return;
    LetHeroPass();
    float z = std::fmod(handle->transform().localEulerAngles().z, 360.f);
    if (z < 0)
        z += 360;
    const bool before = m_on;
    if (m_on != m_invert) {
        if (z >= ON_FROM)
            m_on = m_invert;
    } else if (z <= OFF_TO) {
        m_on = !m_invert;
    }
    if (m_on != before && m_master) {
        const Ref<GameObject> self = &gameObject();
        for (const std::string& key : m_keys) {
            LevelObjects::Sound3D(m_audio, transform().position(), 5);
            GameController::DoTrigger(key, m_on, self);
        }
    }
    if (m_master) {
        const Transform& t = handle->transform();
        s_syncTransformEvent.Raise(t.localPosition(), t.localEulerAngles(), m_syncKey, m_on);
    }
}

void ObjectSwitch::InitDirection() {
    GameObject* handle = m_switchJoin.Get();
    if (!handle)
        return;
    handle->transform().SetLocalEulerAngles({0, 0, m_invert ? 42.f : 320.f});
    // Our hinge measures its angle counter-clockwise: the lever at rest leans 40 degrees to one side and
    // swings at most 80 degrees over to the other.
    if (HingeJoint2D* hinge = handle->GetComponent<HingeJoint2D>()) {
        if (m_invert)
            hinge->SetLimits(-80, 0);
        else
            hinge->SetLimits(0, 80);
    }
}

void ObjectSwitch::ResetState() {
    m_on = false;
    InitDirection();
}

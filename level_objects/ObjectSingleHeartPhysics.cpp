/*
 * Gives one heart for the first contact with a collider tagged as the player, then removes itself.
 */
#include "level_objects/ObjectSingleHeartPhysics.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectSingleHeartPhysics::Reflect(TypeBuilder<ObjectSingleHeartPhysics>& b) {
    b.Method("OnTrigger", &ObjectSingleHeartPhysics::OnTrigger);
}

void ObjectSingleHeartPhysics::VisitFields(FieldVisitor& v) {
    v.Field("m_audioCollect", m_audioCollect);
}

void ObjectSingleHeartPhysics::OnTrigger(Ref<Collider2D> other) {
    Collider2D* c = other.Get();
    // The tag is read from the collider's own object, not from its parents.
    if (m_stop || !c || !c->gameObject().CompareTag(LevelObjects::PLAYER_TAG))
        return;
    // Set first, so a second contact before the object is gone adds no second heart.
    m_stop = true;
    LevelObjects::Sound(m_audioCollect);
    GameController::UpdateHeart(1, transform().position());
    Destroy(&gameObject());
}

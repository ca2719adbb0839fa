/*
 * Applies a camera change when the hero enters a zone and takes it back when he leaves.
 * ObjectCameraPath switches its own camera object on and off, while the other two ask
 * GameController. The zones keep no record of who is inside, so each exit must use the same hero
 * test as its enter.
 */
#include "level_objects/ObjectCameraZones.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectCameraPath::VisitFields(FieldVisitor& v) {
    v.Field("m_virtualCamera", m_virtualCamera);
}

void ObjectCameraPath::Start() {
    VirtualCamera* cam = m_virtualCamera.Get();
    if (!cam)
        return;
    // Without an object of this tag the camera keeps the follow target it already has.
    if (GameObject* target = Scene::Get().FindWithTag("camera-follow"))
        cam->SetFollow(target);
}

void ObjectCameraPath::OnTriggerEnter2D(Collider2D& other) {
    if (VirtualCamera* cam = m_virtualCamera.Get(); cam && LevelObjects::IsPlayer(other))
        cam->gameObject().SetActive(true);
}

void ObjectCameraPath::OnTriggerExit2D(Collider2D& other) {
    if (VirtualCamera* cam = m_virtualCamera.Get(); cam && LevelObjects::IsPlayer(other))
        cam->gameObject().SetActive(false);
}

void ObjectChangeCameraOffset::VisitFields(FieldVisitor& v) {
    v.Field("offset", offset);
}

void ObjectChangeCameraOffset::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::IsHeroBody(other))
        GameController::ChangeCameraOffset(this, true);
}

void ObjectChangeCameraOffset::OnTriggerExit2D(Collider2D& other) {
    if (LevelObjects::IsHeroBody(other))
        GameController::ChangeCameraOffset(this, false);
}

void ObjectZoomCamera::VisitFields(FieldVisitor& v) {
    v.Field("m_ratio", m_ratio);
    v.Field("m_time", m_time);
}

void ObjectZoomCamera::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        GameController::ZoomCamera(m_ratio, m_time);
}

void ObjectZoomCamera::OnTriggerExit2D(Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        GameController::ZoomCamera(1, m_time);
}

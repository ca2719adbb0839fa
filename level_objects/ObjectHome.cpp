/*
 * Joins two trigger zones into one finish sequence. The outer zone's component forwards the hero's
 * coming and going to EnterArea and ExitArea, which play the door; the house's own trigger ends
 * the level. m_stop latches on that finish and turns all three handlers into no-ops.
 */
#include "level_objects/ObjectHome.h"

#include "core/MainController.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectHome::Reflect(TypeBuilder<ObjectHome>& b) {
    b.Method("EnterArea", &ObjectHome::EnterArea).Method("ExitArea", &ObjectHome::ExitArea);
}

void ObjectHome::VisitFields(FieldVisitor& v) {
    v.Field("m_finishPoint", m_finishPoint);
    v.Field("m_startFinishPont", m_startFinishPont);
    v.Field("m_skeleton", m_skeleton);
    v.Field("m_audioOpen", m_audioOpen);
    v.Field("m_audioWheel", m_audioWheel);
}

void ObjectHome::Awake() {
    m_stop = false;
    Listen(MainController::openPopupEvent, [this](PopupType type, bool) {
        // Ends a wheel sound that is still turning, including one whose opening animation
        // completed after the hero had walked in.
        if (type == PopupType::Win || type == PopupType::LevelComplete)
            EndWheel();
    });
}

void ObjectHome::EndWheel() {
    if (GameObject* s = m_soundWheel.Get())
        Destroy(s);
    m_soundWheel = nullptr;
}

void ObjectHome::EnterArea() {
    if (m_stop)
        return;
    LevelObjects::Sound3D(m_audioOpen, transform().position(), 10);
    Ref<ObjectHome> self = this;
    LevelObjects::PlayOnce(m_skeleton.Get(), "open", [self] {
        // The animation may complete after the house is gone, hence the check through the
        // reference.
        if (!self || !self->m_skeleton)
            return;
        // Drops an earlier wheel sound first, so entering the zone repeatedly does not leave
        // several playing.
        self->EndWheel();
        self->m_soundWheel = LevelObjects::Sound3D(self->m_audioWheel, self->transform().position(), 10);
        LevelObjects::Loop(self->m_skeleton.Get(), "open2");
    });
}

void ObjectHome::ExitArea() {
    if (m_stop)
        return;
    LevelObjects::PlayOnce(m_skeleton.Get(), "close");
}

void ObjectHome::OnTriggerEnter2D(Collider2D& other) {
    if (m_stop || !LevelObjects::IsPlayer(other))
        return;
    EndWheel();
    // Latched before Finish, so further contacts cannot finish the level twice.
    m_stop = true;
    const Vec3 at = transform().position();
    // Either point may be left unset; the house's own position then stands in for it.
    const Vec3 start = m_startFinishPont ? m_startFinishPont->transform().position() : at;
    const Vec3 finish = m_finishPoint ? m_finishPoint->transform().position() : at;
    GameController::Finish(start, finish);
}

void ObjectHome::OnDestroy(DestroyReason) {
    StopAllCoroutines();
    EndWheel();
}

void ObjectHomeChild::VisitFields(FieldVisitor& v) {
    v.Field("m_home", m_home);
}

void ObjectHomeChild::OnTriggerEnter2D(Collider2D& other) {
    if (ObjectHome* home = m_home.Get(); home && LevelObjects::IsPlayer(other))
        home->EnterArea();
}

void ObjectHomeChild::OnTriggerExit2D(Collider2D& other) {
    if (ObjectHome* home = m_home.Get(); home && LevelObjects::IsPlayer(other))
        home->ExitArea();
}

/*
 * Gives the base character a second skeleton, the face, which follows the hero after the greeting.
 * PlayerIn stores the hero and sets _isHello; from then on Update compares the hero's side with
 * _faceDirection and swaps the look on the face's track 1. The popup is guarded by m_opened, which
 * the close event clears so that the menu can be opened again.
 */
#include "level_objects/ObjectNPCUpgrade.h"

#include <cmath>

#include "core/MainController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Scene.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectNPCUpgrade::VisitFields(FieldVisitor& v) {
    ObjectNPC::VisitFields(v);
    v.Field("m_audioHello", m_audioHello);
    // The enum travels through the visitor as an int; a negative value becomes L, and zero or more
    // becomes R.
    int face = int(_initFaceDirection);
    v.Field("_initFaceDirection", face);
    _initFaceDirection = face < 0 ? FaceDirection::L : FaceDirection::R;
    v.Field("_faceTrans", _faceTrans);
}

void ObjectNPCUpgrade::Reflect(TypeBuilder<ObjectNPCUpgrade>& t) {
    t.Method("OpenUpgradeMenu", &ObjectNPCUpgrade::OpenUpgradeMenu);
}

void ObjectNPCUpgrade::Awake() {
    // Has to come before the search below, which tells the face from the body by comparing with
    // the m_skeleton found here.
    ObjectNPC::Awake();
    // The face is the first skeleton among the children that is not the body's.
    for (SkeletonAnimation* s : gameObject().GetComponentsInChildren<SkeletonAnimation>(true))
        if (s != m_skeleton.Get()) {
            m_face = s;
            break;
        }
    _isHello = false;
    _faceDirection = _initFaceDirection;
    Listen(MainController::closePopupEvent, [this](PopupType type, bool) {
        if (type == PopupType::Upgrade)
            m_opened = false;
    });
}

std::string ObjectNPCUpgrade::FaceAnimation(FaceDirection direction) const {
    // Half a turn about y mirrors the character, so the names swap: at 180 or -180 degrees,
    // direction R gives "L". The margin of 1 degree absorbs rounding in the angle.
    const bool turned = std::fabs(std::fabs(transform().eulerAngles().y) - 180) < 1;
    const bool right = (direction == FaceDirection::R) != turned;
    return right ? "R" : "L";
}

void ObjectNPCUpgrade::Start() {
    ObjectNPC::Start();
    if (SkeletonAnimation* face = m_face.Get(); face && face->IsValid()) {
        if (face->HasAnimation("idle"))
            face->SetAnimation(0, "idle", true);
        const char* look = _initFaceDirection == FaceDirection::R ? "L" : "R";
        if (face->HasAnimation(look))
            face->SetAnimation(1, look, true);
    }
}

void ObjectNPCUpgrade::PlayerIn(Collider2D& other) {
    if (m_isActived)
        return;
    LevelObjects::Sound(m_audioHello);
    m_isActived = true;
    // With no funny animations set, the greeting ends at the sound: _isHello stays false and
    // Update never turns the face.
    if (funnyAnimations.empty())
        return;
    PlayThenIdle("hello");
    _isHello = true;
    _playerTrans = &other.gameObject();
}

void ObjectNPCUpgrade::Update(float) {
    GameObject* hero = _playerTrans.Get();
    if (!_isHello || !hero)
        return;
    const float from = _faceTrans ? _faceTrans->transform().position().x : transform().position().x;
    // The product is negative only when the hero is on the side away from the look. Facing R (1)
    // from x 5 with the hero at 3 gives -2 and a flip to L; the next frame gives 2 and nothing
    // changes. Standing exactly level keeps the present side.
    if ((hero->transform().position().x - from) * float(int(_faceDirection)) >= 0)
        return;
    _faceDirection = _faceDirection == FaceDirection::R ? FaceDirection::L : FaceDirection::R;
    if (SkeletonAnimation* face = m_face.Get(); face && face->IsValid()) {
        const std::string look = FaceAnimation(_faceDirection);
        // The look goes on track 1, so the face's idle on track 0 keeps running beneath it.
        if (face->HasAnimation(look))
            face->SetAnimation(1, look, true);
    }
}

void ObjectNPCUpgrade::OpenUpgradeMenu() {
    // Until this build has the upgrade popup the master only greets.
    if (m_opened || !MainController::CanOpenPopup(PopupType::Upgrade))
        return;
    m_opened = true;
    MainController::OpenPopup(PopupType::Upgrade, true);
}

/*
 * Dresses a look-alike through PlayerDummy::Wear, so the same conditions apply, but does it
 * directly in OnEnable instead of a frame after Start. Awake subscribes to skin changes and, when
 * no skeleton is assigned, takes the one on this object.
 */
#include "level/PlayerStickDummy.h"

#include "core/MainModel.h"
#include "level/GameController.h"
#include "level/PlayerDummy.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void PlayerStickDummy::VisitFields(FieldVisitor& v) {
    v.Field("m_syncSkin", m_syncSkin);
    v.Field("m_skeleton", m_skeleton);
}

void PlayerStickDummy::Awake() {
    if (!m_skeleton)
        m_skeleton = GetComponent<SkeletonAnimation>();
    Listen(GameController::changeSkinEvent, [this](const std::string& skin) { OnChangeSkin(skin); });
}

void PlayerStickDummy::OnEnable() {
    PlayerDummy::Wear(m_skeleton.Get(), m_syncSkin, MainModel::CurrentSkin());
}

void PlayerStickDummy::OnChangeSkin(const std::string& skin) {
    PlayerDummy::Wear(m_skeleton.Get(), m_syncSkin, skin);
}

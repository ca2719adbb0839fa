/*
 * Dresses a cutscene look-alike in the player's skin: Awake finds the skeleton and subscribes to
 * skin changes, Start schedules the first dressing, and both paths end in Wear, which does nothing
 * when syncing is off, the skeleton is missing or the skin name is empty.
 */
#include "level/PlayerDummy.h"

#include "core/GameExtension.h"
#include "core/MainModel.h"
#include "level/GameController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void PlayerDummy::VisitFields(FieldVisitor& v) {
    v.Field("m_syncSkin", m_syncSkin);
    v.Field("m_skeleton", m_skeleton);
}

void PlayerDummy::Wear(SkeletonAnimation* skeleton, bool sync, const std::string& skin) {
    if (sync && skeleton && !skin.empty())
        GameExtension::SetSkin(*skeleton, skin);
}

void PlayerDummy::Awake() {
    if (!m_skeleton)
        m_skeleton = GetComponent<SkeletonAnimation>();
    Listen(GameController::changeSkinEvent, [this](const std::string& skin) { OnChangeSkin(skin); });
}

void PlayerDummy::Start() {
    StartCoroutine(IApplySkin());
}

Routine PlayerDummy::IApplySkin() {
    // The skin is read after the wait, not before, so a skin chosen during the starting frame is
    // still the one worn.
    co_await NextFrame();
    Wear(m_skeleton.Get(), m_syncSkin, MainModel::CurrentSkin());
}

void PlayerDummy::OnChangeSkin(const std::string& newSkin) {
    Wear(m_skeleton.Get(), m_syncSkin, newSkin);
}

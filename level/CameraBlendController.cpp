/*
 * Passes its blend time to the game controller whenever it is enabled, and listens from Awake on
 * for the cutscene's finish event, which switches its object off if the designer flag is set.
 */
#include "level/CameraBlendController.h"

#include "level/CutSceneController.h"
#include "level/GameController.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void CameraBlendController::VisitFields(FieldVisitor& v) {
    v.Field("m_blendTime", m_blendTime);
    v.Field("m_hasToBeDisable", m_hasToBeDisable);
}

void CameraBlendController::Awake() {
    m_virtualCamera = GetComponent<VirtualCamera>();
    m_active = false;
    Listen(CutSceneController::beginFinishEvent, [this] { OnCutsceneEnd(); });
}

void CameraBlendController::OnEnable() {
    m_active = true;
    GameController::UpdateBlendTime(m_blendTime);
}

void CameraBlendController::OnCutsceneEnd() {
    if (m_hasToBeDisable)
        gameObject().SetActive(false);
}

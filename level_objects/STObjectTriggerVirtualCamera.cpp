/*
 * Holds two components that react to the hero. The first runs a single camera showcase, started by
 * a trigger key or by contact, as one coroutine that takes the controls, waits and gives them
 * back. The second fades a cover's pictures out on entry and in on exit, with one tween handle, so
 * a new fade replaces the running one.
 */
#include "level_objects/STObjectTriggerVirtualCamera.h"

#include "core/MainModel.h"
#include "hero/STPlayerController.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/render/Drawable.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void STObjectTriggerVirtualCamera::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_blendTime", m_blendTime);
    v.Field("m_showTime", m_showTime);
    v.Field("m_virtualCamera", m_virtualCamera);
    v.Field("m_virtualCameraPosition", m_virtualCameraPosition);
}

void STObjectTriggerVirtualCamera::Start() {
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state, const Ref<GameObject>&) {
        if (key == m_key && state && !m_actived)
            StartCoroutine(IShow());
    });
}

void STObjectTriggerVirtualCamera::OnTriggerEnter2D(Collider2D& other) {
    // Contact counts only when no key is set; a keyed showcase ignores the hero walking in.
    if (m_key.empty() && !m_actived && LevelObjects::IsPlayer(other))
        StartCoroutine(IShow());
}

Routine STObjectTriggerVirtualCamera::IShow() {
    // Set before the wait and not cleared afterwards, so further triggers during or after the
    // showcase do nothing.
    m_actived = true;
    GameController::ActiveInput(false);
    GameController::UpdateBlendTime(m_blendTime);
    if (GameObject* cam = m_virtualCamera.Get())
        cam->SetActive(true);
    // The show time starts after the blend: with the defaults the controls are off for 3 + 3 = 6
    // s.
    co_await Seconds(m_blendTime + m_showTime);
    // A cutscene running by now keeps the controls off.
    if (!MainModel::inCutscene)
        GameController::ActiveInput(true);
    if (GameObject* cam = m_virtualCamera.Get())
        cam->SetActive(false);
    GameController::UpdateBlendTime(1);
}

// The position is stored as given, but the camera itself is placed at z -5 whatever z was passed.
void STObjectTriggerVirtualCamera::UpdateCamPos(Vec3 position) {
    m_virtualCameraPosition = position;
    if (GameObject* cam = m_virtualCamera.Get())
        cam->transform().SetPosition({position.x, position.y, -5});
}

void STObjectTileHidden::VisitFields(FieldVisitor& v) {
    v.Field("m_tile", m_tile);
}

void STObjectTileHidden::FadeTo(float alpha) {
    m_tweener.Kill();
    Ref<STObjectTileHidden> self = this;
    // Starts from the current alpha, so a hero leaving when the cover is at 0.4 sees it fade from
    // 0.4 back to 1 without a jump.
    m_tweener = Tweens::Virtual(m_alpha, alpha, 1, [self](float a) {
        STObjectTileHidden* s = self.Get();
        if (!s)
            return;
        s->m_alpha = a;
        // Inactive children are included, so one switched on later already has the right alpha.
        if (GameObject* tile = s->m_tile.Get())
            for (Drawable* d : tile->GetComponentsInChildren<Drawable>(true))
                d->color.a = a;
    });
}

void STObjectTileHidden::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::HeroOf(other))
        FadeTo(0);
}

void STObjectTileHidden::OnTriggerExit2D(Collider2D& other) {
    if (LevelObjects::HeroOf(other))
        FadeTo(1);
}

void STObjectTileHidden::OnDestroy(DestroyReason) {
    m_tweener.Kill();
}

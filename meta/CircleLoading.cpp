/*
 * Shows the fader with the one child picked by index, and arms a timer that hides it if no request
 * to hide arrives.
 */
#include "meta/CircleLoading.h"

#include "core/MainController.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void CircleLoading::Awake() {
    if (GameObject* f = m_fader.Get())
        f->SetActive(false);
    Listen(MainController::activeLoadingEvent, [this](bool a, int i) { OnActive(a, i); });
}

void CircleLoading::OnActive(bool active, int childIndex) {
    GameObject* fader = m_fader.Get();
    if (!fader)
        return;
    fader->SetActive(active);
    for (size_t i = 0; i < fader->childCount(); ++i)
        fader->child(i)->SetActive(int(i) == childIndex);
    // Stopped on every request, so an earlier timer cannot cut short an indicator that has just
    // been shown again.
    m_timer.Stop();
    if (active)
        m_timer = StartCoroutine(IHide());
}

Routine CircleLoading::IHide() {
    co_await Seconds(MAX_SHOW_TIME);
    if (GameObject* f = m_fader.Get())
        f->SetActive(false);
}

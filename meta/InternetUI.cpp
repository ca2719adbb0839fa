#include "meta/InternetUI.h"

#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void InternetUI::Awake() {
    if (GameObject* p = m_panel.Get())
        p->SetActive(false);
}

void InternetUI::Start() {
    StartCoroutine(ICheck());
}

Routine InternetUI::ICheck() {
    while (true) {
        Check();
        co_await RealSeconds(CHECK_INTERVAL);
    }
}

void InternetUI::Check() {
    GameObject* panel = m_panel.Get();
    if (Device::InternetReachable()) {
        // Only this panel's own pause goes: a pause panel or a popup that froze the game keeps it frozen.
        m_pause.Release();
        if (panel)
            panel->SetActive(false);
        return;
    }
    if (RemoteConfig::showNoInternet && MainModel::readyToCheckInternet) {
        if (!m_pause.Active())
            m_pause = TimeScale::Pause(PauseReason::NoInternet);
        if (panel)
            panel->SetActive(true);
    }
}

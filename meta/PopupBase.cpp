/*
 * Supplies the behaviour popups inherit: click sounds, closing, freezing the level and waiting for
 * rewarded videos. AskVideo disables a button and remembers it, and Update enables it again once
 * the gateway has answered. The freeze is held by a token, so releasing is tied to the popup that
 * took it.
 */
#include "meta/PopupBase.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "platform/scene/GameObject.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"

using namespace platform;

void PopupBase::Awake() {
    for (Button* button : gameObject().GetComponentsInChildren<Button>(true))
        KeepSubscription(button->onClick.Add([] { SoundManager::PlaySound("click", false, false); }));
}

void PopupBase::VisitFields(FieldVisitor& v) {
    // The kind travels through an int and is written back, so a visitor that changes the value
    // updates the field and one that only reads it changes nothing.
    int type = int(m_popupType);
    v.Field("m_popupType", type);
    m_popupType = PopupType(type);
    v.Field("m_coinCounterAt", m_coinCounterAt);
    v.Field("m_livesCounterAt", m_livesCounterAt);
}

// Looks for the counters by name under "panel" and skips one that isn't there, so a popup may be
// lent both, one or none.
void PopupBase::PlaceLentCounters() {
    GameObject* panel = gameObject().Find("panel");
    if (!panel)
        return;
    auto place = [panel](const char* name, Vec2 at) {
        if (GameObject* counter = panel->Find(name))
            if (RectTransform* rect = counter->GetComponent<RectTransform>())
                rect->SetAnchoredPosition(at);
    };
    place("coin-counter", m_coinCounterAt);
    place("lives-counter", m_livesCounterAt);
}

void PopupBase::Reflect(TypeBuilder<PopupBase>& t) {
    t.Method("CloseOnclick", &PopupBase::CloseOnclick);
}

void PopupBase::CloseOnclick() {
    if (m_blocked)
        return;
    MainController::ClosePopup(m_popupType, true);
}

void PopupBase::FreezeLevel(PauseReason reason) {
    m_freeze = TimeScale::Pause(reason);
    MainModel::paused = true;
}

void PopupBase::ReleaseLevel() {
    // Only a popup that holds a freeze may clear MainModel::paused. Without this check, destroying
    // a popup that never froze the level would mark it as running under another popup's pause.
    if (!m_freeze.Active())
        return;
    m_freeze.Release();
    MainModel::paused = false;
}

void PopupBase::OnDestroy(DestroyReason) {
    ReleaseLevel();
}

// The flag stops handlers that are called directly, such as by the back button, while the canvas
// group stops the buttons themselves. Nothing here lifts the block again.
void PopupBase::BlockInput() {
    m_blocked = true;
    CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
    if (!group)
        group = gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
}

void PopupBase::AskVideo(Button* button, const std::string& placement, std::function<void()> grant) {
    AdsManager* ads = AdsManager::api();
    // With no ads manager, or once closing has begun, the request is dropped before the button is
    // touched: it stays enabled and grant doesn't run.
    if (!ads || m_blocked)
        return;
    if (button) {
        // The button is recorded before the request goes out, so even an immediate answer leaves
        // it for the next Update to enable.
        button->interactable = false;
        m_waitingVideo.emplace_back(button);
    }
    ads->ShowVideoReward(placement, std::move(grant));
}

void PopupBase::Update(float) {
    if (m_waitingVideo.empty())
        return;
    // The video has answered once the advertising gateway holds no continuation any more: it ran, or
    // no video could be shown.
    AdsManager* ads = AdsManager::api();
    // A missing manager counts as an answer, so a button can't stay disabled waiting for it.
    if (ads && ads->HasStoredAction())
        return;
    for (Ref<Button>& b : m_waitingVideo)
        if (Button* button = b.Get())
            button->interactable = true;
    m_waitingVideo.clear();
}

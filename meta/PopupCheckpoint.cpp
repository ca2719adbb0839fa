/*
 * Freezes the level while enabled, hands the popup to its reels and controls when the player may
 * leave. Awake hides the back button, Start sets up the reels and begins the delay, and
 * BackOnClick is the single way out for the button, the close handler and the back key.
 */
#include "meta/PopupCheckpoint.h"

#include "core/CoreHooks.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "services/TrackingManager.h"

using namespace platform;

void PopupCheckpoint::Awake() {
    m_popupType = PopupType::Checkpoint;
    PopupBase::Awake();
    if (GameObject* back = m_backButton.Get())
        back->SetActive(false);
}

void PopupCheckpoint::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_items", m_items);
    v.Field("m_backButton", m_backButton);
}

void PopupCheckpoint::Reflect(TypeBuilder<PopupCheckpoint>& t) {
    // Both names lead to BackOnClick, so a button wired to CloseOnclick also ends the reels and
    // doesn't bypass the interstitial.
    t.Method("BackOnClick", &PopupCheckpoint::BackOnClick)
        .Method("CloseOnclick", &PopupCheckpoint::BackOnClick);
}

void PopupCheckpoint::OnEnable() {
    FreezeLevel(PauseReason::Checkpoint);
}

void PopupCheckpoint::OnDisable() {
    ReleaseLevel();
}

void PopupCheckpoint::Start() {
    PlaceLentCounters();
    TrackingManager::ImpressionCheckpointReward();
    for (Ref<CheckpointReward>& item : m_items)
        if (CheckpointReward* reel = item.Get())
            reel->Init(this);
    StartCoroutine(IShowBack());
}

Routine PopupCheckpoint::IShowBack() {
    // Real time is needed here: the popup freezes game time, so a wait in game seconds would not
    // finish.
    co_await RealSeconds(BACK_DELAY);
    if (GameObject* back = m_backButton.Get())
        back->SetActive(true);
}

// The button's visibility is the test, so the back key is ignored for the first 3.5 seconds.
void PopupCheckpoint::OnBack() {
    if (GameObject* back = m_backButton.Get(); back && back->activeInHierarchy())
        BackOnClick();
}

void PopupCheckpoint::BackOnClick() {
    if (InputBlocked())
        return;
    // The reels are ended before the close starts, while the popup is still open.
    for (Ref<CheckpointReward>& item : m_items)
        if (CheckpointReward* reel = item.Get())
            reel->End();
    MainController::ClosePopup(PopupType::Checkpoint, true);
    if (!m_watchedAds)
        AdsHooks::ShowInterstitial("CHECKPOINT_REWARD", [] {});
}

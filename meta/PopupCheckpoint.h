#pragma once
// The checkpoint reward popup: the level stands still while its reels spin and pay; a back button shows
// after 3.5 s and closes it, with an interstitial when no video was watched in it.
#include <vector>

#include "meta/CheckpointReward.h"
#include "meta/PopupBase.h"
#include "platform/routine/Routine.h"

class PopupCheckpoint : public PopupBase {
public:
    static constexpr float BACK_DELAY = 3.5f; // seconds of real time

    std::vector<platform::Ref<CheckpointReward>> m_items;
    platform::Ref<platform::GameObject> m_backButton;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupCheckpoint>& t);

    void BackOnClick();
    // Back works once the back button shows.
    void OnBack() override;
    bool WatchedAds() const { return m_watchedAds; }
    void SetWatchedAds() { m_watchedAds = true; }

private:
    platform::Routine IShowBack();
    bool m_watchedAds = false;
};

#pragma once
// The trader's shop inside a level: the level is paused while it is open; its offers are bought with coins
// or videos; leaving it shows an interstitial unless a video was watched in this visit, and the seller who
// opened it leaves the level.
#include <vector>

#include "meta/PopupBase.h"
#include "platform/time/Time.h"

namespace platform {
class Image;
class RectTransform;
class Text;
} // namespace platform
class ShopIngameItem;

class PopupShopIngame : public PopupBase {
public:
    std::vector<platform::Ref<ShopIngameItem>> m_items; // in display order
    platform::Ref<platform::GameObject> m_liveObj;      // shown once something was obtained in this visit
    platform::Ref<platform::Text> m_heartText;
    platform::Ref<platform::RectTransform> m_destination; // where the icons of a claimed offer fly
    platform::Ref<platform::Image> m_avatar;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupShopIngame>& t);
    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;

    void BackOnclick();
    void UpdateSoldOut(int index);
    platform::Vec3 GetEffDestination() const;
    bool WatchedAds() const { return m_watchedAds; }
    void SetWatchedAds() { m_watchedAds = true; }
    void ShowLive();

private:
    platform::TimeScale::PauseToken m_pause;
    bool m_watchedAds = false;
    bool m_left = false;
};

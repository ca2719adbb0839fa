#pragma once
// What every popup shares: each button first plays "click", input stops the moment the popup starts to
// close, a button that asks for a rewarded video stays disabled until the video's answer, and the popup
// closes itself through the hub with its own kind.
#include <functional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace platform {
class Button;
}

class PopupBase : public platform::Component {
public:
    // Set by the hub when it opens the popup; designer data may preset it.
    PopupType m_popupType = PopupType::Skin;
    // Where the coin and lives counters the hub lends stand on this popup's panel (reference units).
    platform::Vec2 m_coinCounterAt{380, 300};
    platform::Vec2 m_livesCounterAt{-380, 300};

    void Awake() override;
    void Update(float dt) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupBase>& t);

    // Closes this popup through the hub, animated.
    void CloseOnclick();
    // The back button (Escape, the controller's Back) on this popup: closes it unless the popup says
    // otherwise.
    virtual void OnBack() { CloseOnclick(); }
    // Ignores every tap and key from now on (the hub calls it when the close starts).
    void BlockInput();
    bool InputBlocked() const { return m_blocked; }
    // Asks for the rewarded video of `placement`; `button` is disabled until the video has answered, and
    // `grant` runs only after a video that rewarded the viewer.
    void AskVideo(platform::Button* button, const std::string& placement, std::function<void()> grant);

    void OnDestroy(platform::DestroyReason reason) override;

protected:
    // Puts the counters the hub lent this popup at their places on the panel.
    void PlaceLentCounters();
    // The popups that freeze the level: game time stands still and MainModel::paused is set until the
    // popup is hidden or destroyed (a closed popup is destroyed without being disabled first).
    void FreezeLevel(platform::PauseReason reason);
    void ReleaseLevel();

private:
    bool m_blocked = false;
    std::vector<platform::Ref<platform::Button>> m_waitingVideo;
    platform::TimeScale::PauseToken m_freeze;
};

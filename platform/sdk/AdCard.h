#pragma once
// The simulated network's advertisement on screen: a full-screen card with a countdown and a close button.
// When the countdown ends a rewarded card grants its reward; closing it earlier forfeits the reward. With
// auto-close (headless runs) the card closes itself when its countdown ends.
#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace platform {

class Text;

class AdCard final : public Component {
public:
    struct Options {
        std::string title;  // "Advertisement", "Rewarded video", ...
        double seconds = 5; // real seconds of the countdown
        bool rewarded = false;
        bool autoClose = true;
        std::function<void()> onCountdownEnd; // the reward, for a rewarded card
        std::function<void()> onClose;
    };

    // Builds the card as a root object above every other canvas; it destroys itself when closed.
    static AdCard* Show(Options options);
    // The card on screen, or null.
    static AdCard* Current();

    void Update(float dt) override;
    void OnDestroy(DestroyReason reason) override;
    // The close button.
    void Close();

    double Remaining() const { return m_remaining; }
    bool Rewarded() const { return m_options.rewarded; }

private:
    void Refresh();
    Options m_options;
    double m_remaining = 0;
    bool m_ended = false, m_closed = false;
    Ref<Text> m_countdown;
};

} // namespace platform

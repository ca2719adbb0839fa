#pragma once
// What the two popups that close a won level share: the star total, the way home or on to the next level,
// the looping rock of the home button's icon, the win jingle and music, and the replay, next and home
// buttons. The level rules have already credited the coins, stored the stars and moved the frontier before
// either opens; these only show the result and take the player on.
#include "meta/PopupBase.h"
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform
class LevelResult;
class GameInfo;

class PopupLevelEnd : public PopupBase {
public:
    platform::Ref<platform::Button> m_buttonNext;
    platform::Ref<platform::Button> m_buttonHome;  // the large one, for a player sent home
    platform::Ref<platform::Button> m_buttonHome2; // the small one beside next
    platform::Ref<platform::Text> m_totalStars;
    // The level's stars: as many lit as the run holds, the rest empty slots.
    std::vector<platform::Ref<platform::Image>> m_stars;
    platform::AssetRef m_starOn{"ui/hud/star"}, m_starOff{"ui/hud/star-slot"};
    platform::AssetRef m_winSFX;
    platform::AssetRef m_winMusic;

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    void ReplayOnClick();
    void NextOnClick();
    void HomeOnClick();
    // Back from a won level takes the player home.
    void OnBack() override { HomeOnClick(); }

    // Whether the player goes back to the home view instead of on to the next level: after a tried skin,
    // with a mission of slots 1 to 3 waiting to be claimed, every fifth running level from the remote
    // back-to-home level (first completions only), or at a boss's unlock level.
    static bool CheckLevelBackToMain();

    bool sentHome() const { return m_sentHome; }

protected:
    // The popup's own steps after the shared ones.
    virtual void OnShown() {}
    // The jingle: as an effect over the level music (the win popup) or on the music channel.
    virtual bool JingleOnMusicChannel() const = 0;
    virtual platform::Routine IShown() = 0;
    void PlayWinMusic();

    std::shared_ptr<LevelResult> m_result;
    std::shared_ptr<GameInfo> m_info;
    bool m_sentHome = false;
};

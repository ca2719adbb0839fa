/*
 * Holds the common course of the popups that close a won level. Start takes the result, draws the
 * stars, decides through CheckLevelBackToMain whether the player must go home, and sets the
 * buttons to match. It then plays the jingle and hands over to the derived popup, first OnShown
 * and then the IShown routine. The click handlers close the popup by m_popupType, which the
 * derived class sets, and move the game on.
 */
#include "meta/PopupLevelEnd.h"

#include "core/ConfigLoader.h"
#include "core/DailyMissionsManager.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "core/SoundManager.h"
#include "level/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/TrackingManager.h"

using namespace platform;

namespace {
constexpr float ICON_ROCK_DEGREES = -25;
constexpr float ICON_ROCK_TIME = 0.25f; // seconds each way
constexpr int BACK_HOME_EVERY = 5;
} // namespace

void PopupLevelEnd::VisitFields(FieldVisitor& v) {
    PopupBase::VisitFields(v);
    v.Field("m_buttonNext", m_buttonNext);
    v.Field("m_buttonHome", m_buttonHome);
    v.Field("m_buttonHome2", m_buttonHome2);
    v.Field("m_totalStars", m_totalStars);
    v.Field("m_stars", m_stars);
    v.Field("m_starOn", m_starOn);
    v.Field("m_starOff", m_starOff);
    v.Field("m_winSFX", m_winSFX);
    v.Field("m_winMusic", m_winMusic);
}

// The checks run in order and the first match sends the player home, as does a missing result. The
// boss check has no replay condition, so replaying a boss's unlock level also leads home.
bool PopupLevelEnd::CheckLevelBackToMain() {
    if (MainModel::hasTriedSkin)
        return true;
    for (int slot = 1; slot <= 3; ++slot)
        if (DailyMissionsManager::CheckCompleted(slot))
            return true;
    const LevelResult* result = MainModel::levelResult.get();
    if (!result)
        return true;
    const int n = result->fakeLevelIndex;
    const int b = RemoteConfig::levelBackToMain;
    // With a back-to-home level of 3, running levels 3, 8 and 13 match. The n >= b test is needed
    // because a negative difference can also divide evenly: with 8 configured, level 3 gives -5,
    // whose remainder is 0.
    if (!result->isReplay && n >= b && (n - b) % BACK_HOME_EVERY == 0)
        return true;
    if (const ConfigLoader* config = ConfigLoader::Instance())
        for (const BossConfig& boss : config->config.bossLevels)
            if (boss.unlockLevel == n)
                return true;
    return false;
}

void PopupLevelEnd::Start() {
    PlaceLentCounters();
    // Shared ownership keeps this run's records alive for the popup even if MainModel moves on to
    // others.
    m_result = MainModel::levelResult;
    m_info = MainModel::gameInfo;
    // The level rules stored this level's new stars before the popup opened, so the total is the profile's.
    if (Text* stars = m_totalStars.Get())
        stars->text = std::to_string(MainModel::totalStar);
    const int won = m_result ? m_result->point : 0;
    // With 2 points, images 0 and 1 are lit and the rest show the empty slot; without a result all
    // of them are empty.
    for (size_t i = 0; i < m_stars.size(); ++i)
        if (Image* star = m_stars[i].Get())
            star->sprite = int(i) < won ? m_starOn : m_starOff;
    m_sentHome = CheckLevelBackToMain();
    if (m_sentHome) {
        // Disabling next is also a signal to the derived popup: PopupLevelComplete shows the
        // button later only if it is still interactable.
        if (Button* next = m_buttonNext.Get())
            next->interactable = false;
        if (Button* home = m_buttonHome.Get()) {
            home->interactable = true;
            home->gameObject().SetActive(true);
        }
        if (Button* home2 = m_buttonHome2.Get()) {
            home2->interactable = false;
            home2->gameObject().SetActive(false);
        }
    } else if (Button* home = m_buttonHome.Get()) {
        home->gameObject().SetActive(false);
    }
    // The icon is the button's second child, so a button with fewer than two children is left
    // still.
    if (Button* home = m_buttonHome.Get(); home && home->gameObject().childCount() > 1) {
        Transform& icon = home->gameObject().child(1)->transform();
        TransformTweens::LocalRotate(icon, {0, 0, ICON_ROCK_DEGREES}, ICON_ROCK_TIME)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(UpdateMode::Unscaled);
    }
    SoundManager::PlaySound(m_winSFX.address, false, JingleOnMusicChannel());
    // OnShown finishes its setup before the routine starts, so IShown can later reveal what
    // OnShown has hidden.
    OnShown();
    StartCoroutine(IShown());
}

void PopupLevelEnd::PlayWinMusic() {
    SoundManager::PlaySound(m_winMusic.address, false, true);
}

void PopupLevelEnd::ReplayOnClick() {
    if (InputBlocked())
        return;
    MainController::ClosePopup(m_popupType, true);
    GameController::RestartGame(true);
}

void PopupLevelEnd::NextOnClick() {
    // Being sent home blocks this handler too, not just the button's look.
    if (InputBlocked() || m_sentHome)
        return;
    // Without a loaded config no level is started and the popup only closes.
    if (const ConfigLoader* config = ConfigLoader::Instance())
        MainController::PlayGame(config->worldLevel(), config->mapLevel(), PlayMode::Normal);
    MainController::ClosePopup(m_popupType, true);
}

void PopupLevelEnd::HomeOnClick() {
    if (InputBlocked())
        return;
    GameController::Quit(QuitGameReason::Win, false);
    TrackingManager::BackHome();
    MainController::ClosePopup(m_popupType, true);
}

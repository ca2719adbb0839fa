/*
 * Builds the boss cards from the configuration and starts the chosen fight. Start launches a
 * coroutine that copies the "panel/templates/card" sample into "panel/content", and each unlocked
 * card's button leads to ItemOnclick with the boss's name. The name is then looked up in the
 * configured list, because the cards stand in sorted order while PlayGame receives the configured
 * position.
 */
#include "meta/PopupBossCollection.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "meta/PopupUi.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdsManager.h"
#include "services/TrackingManager.h"

using namespace platform;

void PopupBossCollection::Awake() {
    m_popupType = PopupType::BossCollection;
    PopupBase::Awake();
}

void PopupBossCollection::Reflect(TypeBuilder<PopupBossCollection>& t) {
    t.Method("CloseOnclick", &PopupBase::CloseOnclick);
}

void PopupBossCollection::Start() {
    StartCoroutine(ICards());
}

// Gives an empty list when the content object is missing. While ICards is still running it holds
// only the cards made so far.
std::vector<GameObject*> PopupBossCollection::Cards() const {
    GameObject* content = gameObject().Find("panel/content");
    return content ? content->children() : std::vector<GameObject*>{};
}

Routine PopupBossCollection::ICards() {
    const ConfigLoader* loader = ConfigLoader::Instance();
    GameObject* content = gameObject().Find("panel/content");
    GameObject* sample = gameObject().Find("panel/templates/card");
    if (!loader || !content || !sample)
        co_return;
    // Works on a copy, since filtering and sorting the configuration itself would shift the
    // indices ItemOnclick passes on. Unlock levels 12, -1, 5 give cards for 5 and 12.
    std::vector<BossConfig> bosses = loader->config.bossLevels;
    // Offered bosses only, in order of unlocking (a stable sort keeps the configured order of equals).
    std::erase_if(bosses, [](const BossConfig& b) { return b.unlockLevel < 0; });
    std::stable_sort(bosses.begin(), bosses.end(),
                     [](const BossConfig& a, const BossConfig& b) { return a.unlockLevel < b.unlockLevel; });
    const int frontier = loader->fakeMapLevel();
    for (const BossConfig& boss : bosses) {
        InstantiateOptions options;
        options.parent = content;
        GameObject* card = Instantiate(*sample, options);
        card->SetName(boss.bossName);
        if (Image* icon = PopupUi::ImageAt(card, "frame/icon")) {
            if (const AssetRef* avatar = loader->FindBossAvatar(boss.bossName))
                icon->sprite = *avatar;
            icon->preserveAspect = true;
        }
        // The boss opens only when the frontier is past its level: with unlock level 5 it is
        // locked at frontier 5 and playable at 6.
        const bool locked = boss.unlockLevel >= frontier;
        PopupUi::Show(card, "icon-lock", locked);
        PopupUi::Show(card, "info-text", !locked);
        PopupUi::Show(card, "unlock-text", locked);
        PopupUi::Show(card, "button-play", !locked);
        if (locked) {
            PopupUi::SetText(card, "unlock-text", "unlock at level " + std::to_string(boss.unlockLevel));
        } else {
            PopupUi::SetText(card, "info-text", "Reward: " + std::to_string(boss.bossReward));
            // The handler keeps its own copy of the name, because the local boss list is gone when
            // the coroutine ends. The card is created after PopupBase::Awake has gone through the
            // buttons, so it makes its own Click call.
            if (Button* play = PopupUi::ButtonAt(card, "button-play"))
                KeepSubscription(play->onClick.Add([this, name = boss.bossName] {
                    PopupUi::Click();
                    ItemOnclick(name);
                }));
        }
        co_await NextFrame();
    }
}

void PopupBossCollection::ItemOnclick(const std::string& bossName) {
    if (InputBlocked() || m_played)
        return;
    const ConfigLoader* loader = ConfigLoader::Instance();
    if (!loader)
        return;
    const std::vector<BossConfig>& list = loader->config.bossLevels;
    // The first match wins, so boss names must be unique for each card to reach its own entry.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const BossConfig& b) { return b.bossName == bossName; });
    if (it == list.end()) {
        Log::Info("home", "boss \"{0}\" is not in the configuration; the tap is ignored", bossName);
        return;
    }
    // The first accepted tap wins: the interstitial may take a while to answer.
    m_played = true;
    const int index = int(it - list.begin());
    // Captures only the index, so the interstitial can run it later without relying on the popup.
    // With no ads manager it runs at once.
    auto play = [index] {
        MainController::ClosePopup(PopupType::BossCollection, true);
        MainController::PlayGame(-1, index, PlayMode::Boss);
        TrackingManager::PlayBoss(index);
    };
    if (AdsManager* ads = AdsManager::api())
        ads->ShowInterstitial("PLAY_BOSSES", play);
    else
        play();
}

#pragma once
// The one host of every popup of the home view and the level view: opens one popup at a time from a
// first-in, first-out queue (the watch-ads popup opens over whatever is open), dims the screen behind the
// dimming kinds, scales each popup's "panel" in and out on unscaled time and lends the shared coin and lives
// counters to the popups that show them. Lives on a canvas that outlasts both sub-scenes.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/GameEnums.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class GameObject;
class Image;
class Text;
struct TemplateAsset;
template <class T> class AsyncOp;
} // namespace platform

class DailyMission;
class IngamePopupDailyMission;

struct PopupData {
    PopupType pType = PopupType::Skin;
};

class PopupManager : public platform::Component {
public:
    static constexpr float OPEN_TIME = 0.25f;     // seconds of unscaled time
    static constexpr float CLOSE_TIME = 0.25f;    // seconds of unscaled time
    static constexpr float CLOSE_TIME_END = 0.5f; // the win and level-complete popups
    static constexpr float DIM_ALPHA = 0.8f;
    static constexpr float CHEAT_RESET_TIME = 1; // seconds of game time between two taps

    platform::Ref<platform::Image> m_mask;
    platform::AssetRef m_dailyReward, m_unlockSkin, m_watchAds, m_boostItems, m_pause, m_reviveRedBlue,
        m_reviveStick, m_update, m_shopHeart, m_shopIngame, m_bossCollection, m_skinComboSelection, m_win,
        m_levelComplete, m_upgrade, m_checkpoint, m_levelSelection, m_dailyMissions;
    platform::Ref<platform::GameObject> m_cheat;
    std::vector<platform::Ref<platform::GameObject>> m_cheatButtons;
    platform::Ref<platform::GameObject> m_hand;
    platform::Ref<platform::GameObject> m_popUpCoinIcon;
    platform::Ref<platform::GameObject> m_popUpLivesIcon;
    // One progress toast per daily-mission slot.
    std::vector<platform::Ref<IngamePopupDailyMission>> m_missionToasts;

    // Developer builds add their hidden panel to each hub when it wakes; empty in the shipped game.
    static std::function<void(PopupManager&)> developerPanel;

    // The hub standing now; null when there is none.
    static PopupManager* Instance();
    // A kind this hub can open: one with a popup template.
    bool CanOpen(PopupType type) const;
    // Whether the standing hub can open the kind; false without a hub.
    static bool CanOpenPopup(PopupType type);

    void Awake() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<PopupManager>& t);

    void OnOpenPopup(PopupType type, bool playAnim);
    void OpenPopup(PopupType type, bool playAnim);
    void ClosePopup(PopupType type, bool playAnim);
    void OnClearAllPrevPopup();
    // Closes the popup on top, animated; false when none is open.
    bool CloseTop();
    void CheatLeftOnclick();
    void CheatCenterOnclick();
    void CheatRightOnclick();

    // What tests and the state summary look at.
    const std::vector<PopupType>& Open() const { return m_prev; }
    const std::vector<PopupData>& Queue() const { return m_queue; }
    platform::GameObject* Popup(PopupType type) const;
    bool IsClosing(PopupType type) const;
    int cheatCounter() const { return m_cheatCounter; }

    static bool IsDim(PopupType type);
    static float CloseTime(PopupType type);
    // The kinds that show the shared coin and lives counters.
    static bool UsesCounters(PopupType type);

private:
    platform::AssetRef* TemplateOf(PopupType type);
    const platform::AssetRef* TemplateOf(PopupType type) const;
    platform::Routine IOpen(platform::AssetRef* reference, PopupType type, bool playAnim);
    platform::Routine DelayResetCheat();
    void ReturnCounters(PopupType type);
    void Finish(PopupType type, platform::GameObject* popup);
    void OpenNextOrFinish();
    void OnHandActivate(PopupType type, bool toActive);
    void OnOpenScene(SceneType type);
    void OnMissionProgress(const DailyMission& mission, int slot);

    std::vector<PopupData> m_queue;
    std::vector<PopupType> m_prev;
    std::map<PopupType, platform::Ref<platform::GameObject>> m_popups;
    std::vector<PopupType> m_closing;
    std::map<std::string, std::shared_ptr<platform::AsyncOp<platform::TemplateAsset>>> m_loaded;
    platform::Ref<platform::Image> m_avatar;
    platform::Ref<platform::Text> m_textHeart;
    platform::Ref<platform::Text> m_textCoin;
    platform::Vec3 m_coinPos{}, m_livesPos{};
    std::optional<PopupType> m_counterOwner;
    int m_cheatCounter = -1;
    platform::RoutineHandle m_cheatTimer;
};

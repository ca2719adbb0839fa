#pragma once
// The idle chest in a corner of the level view: a chest that fills on a real-time timer and, once ready,
// opens at a tap for coins or hearts. Chests come in a fixed cycle, each with its own wait and reward; the
// place in the cycle and the running wait are stored, so the wait runs on while the game is closed.
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace platform

enum class IdleRewardType { Coin = 0, Heart = 1, Skin = 2 };

struct IdleChestReward {
    IdleRewardType rewardType = IdleRewardType::Coin;
    int value = 0; // coins or hearts
    void VisitFields(platform::FieldVisitor& v);
};

class IdleChestManager : public platform::Component {
public:
    static constexpr const char* KEY_INDEX = "idle-chest-index";
    static constexpr const char* KEY_START = "chest-start-time";
    static constexpr const char* KEY_COUNTDOWN = "chest-countdown-time";
    static constexpr int MAX_SHOWER_COINS = 10;
    static constexpr float HIDE_DELAY = 2; // seconds after the chest opened

    std::vector<int> m_chestConditions; // seconds of waiting, one per chest of the cycle
    std::vector<IdleChestReward> m_chestReward;
    platform::Ref<platform::Image> m_chestImage; // the chest, drawn by state
    platform::AssetRef m_spriteIdle, m_spriteReady, m_spriteOpen;
    platform::Ref<platform::Text> m_chestNumber; // the chest's number in the cycle
    platform::Ref<platform::Button> m_button;
    platform::Ref<platform::Text> m_timerText;
    platform::Ref<platform::GameObject> m_coinHeartDisplay; // children "text" and "icon"
    std::vector<platform::AssetRef> m_rewardIcons;          // 0 heart, 1 coin
    platform::Ref<platform::Image> m_itemHeart;
    platform::Ref<platform::Transform> m_avatar;
    platform::Ref<platform::Transform> m_coinLevelStartPos;
    platform::Ref<platform::RectTransform> m_coinCompleteHolder; // holds the coin template "coin"
    platform::Ref<platform::Transform> m_coinCompleteFinishPos;
    platform::AssetRef m_audioCollectCoin, m_audioRainCoin, m_audioOpen;

    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<IdleChestManager>& t);

    void OnChestClick();
    // The end of the hide animation: the next chest of the cycle shows.
    void HideChestComplete();
    bool HasChestReward() const;

    bool Claiming() const { return m_claiming; }
    int currentChestIndex() const { return m_currentChestIndex; }
    bool onRightSide() const { return m_onRightSide; }
    // Seconds left of the current chest's wait as the stored start and wait give them now.
    double Remaining() const;

private:
    void OnAnimComplete(const std::string& animation);
    void OnCutScene(bool isFull, float duration, bool finish);
    void OnActive(bool toActive);
    platform::Routine IScheduleChest();
    void OpenChest();
    void ShowCoinHeartDisplay(int value, int iconIndex);
    platform::Routine CreateCompleteCoin(int count);
    void CreateHeart(int value);
    void OpenChestComplete();
    platform::Routine DelayHideChest();
    void ShowChest();
    void HideChest();
    void ShowState(const platform::AssetRef& sprite, bool pulse);
    // The stored start and wait, each falling back to now and the cycle's wait when absent or unreadable.
    void ReadTimer(double& start, double& wait) const;

    int m_currentChestIndex = 0;
    bool m_claiming = false;
    bool m_inCutscene = false;
    bool m_onRightSide = true;
    bool m_hiddenByCutscene = false;
    platform::Ref<platform::GameObject> m_soundRainCoin;
    platform::RoutineHandle m_timer;
};

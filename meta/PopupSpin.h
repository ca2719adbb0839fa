#pragma once
// The lucky wheel of the win popup: lays out its slots from the designer table (the super table after the
// super-spin pickup), spins once by itself, pays the slot it drew and offers to pay it once more for a
// rewarded video.
#include <vector>

#include "core/LuckySpinConfig.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"

class PopupSpin : public platform::Component {
public:
    static constexpr float SLOT_ANGLE = 45; // degrees between slots; eight make the wheel
    static constexpr float TURNS = 2880;    // eight full turns before the drawn slot
    static constexpr float SPIN_TIME = 5;   // seconds of real time

    struct SpinData {
        float valueGet = 0; // running sum of the chances up to this slot, in percent
        int indexSpin = 0;
    };

    void Start() override;
    static void Reflect(platform::TypeBuilder<PopupSpin>& t);

    void SpinOnclick();
    void X2RewardOnclick();

    // The slot a draw r in [0, 100) picks: the first whose running sum exceeds r; -1 past them all.
    static int DrawSlot(const std::vector<SpinData>& data, int r);
    static std::vector<SpinData> Cumulative(const LuckySpinConfig& config);
    // The slot under the arrow when the wheel stands at `angle` degrees; -1 when none is there.
    static int SlotAtAngle(float angle, int slots);
    // "+100 Coins", "+1 Heart", "+2 Hearts", ...
    static std::string RewardText(RewardType type, int amount);

    bool spinning() const { return m_spinning; }
    int drawnIndex() const { return m_currentSpinIndexResult; }
    int rewardSlot() const { return m_reward; }
    float angle() const { return m_angle; }
    const LuckySpinConfig* config() const { return m_config; }

private:
    void Spin();
    void SpinComplete();
    void GetReward(int slot, int ratio);
    void RevealButtons();

    const LuckySpinConfig* m_config = nullptr;
    std::vector<SpinData> m_itemSpinData;
    int m_freeSpinCount = 1;
    bool m_spinning = false;
    bool m_doubled = false;
    int m_currentSpinIndexResult = -1;
    int m_reward = -1;
    float m_angle = 0;
};

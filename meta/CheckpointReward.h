#pragma once
// One spinning reel of the checkpoint reward popup: its rows (heal, hearts, coins, crystals, a weapon or a
// skin to try) scroll past n times and settle on a row drawn by weighted chance; the player then claims
// it, after a rewarded video unless the reel is free.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class GameObject;
class RectTransform;
} // namespace platform
class PopupCheckpoint;

enum class CheckpointRewardType { Heal = 0, Heart = 1, Coin = 2, Weapon = 3, Skin = 4, Crystal = 5 };

class CheckpointReward : public platform::Component {
public:
    static constexpr float ROW_HEIGHT = 350;    // reference units
    static constexpr float CLAIM_DELAY = 0.25f; // seconds of real time after the settle begins
    static constexpr int ROLL_RANGE = 100;      // rolls are 0..99

    struct Reward {
        CheckpointRewardType m_rewardType = CheckpointRewardType::Coin;
        int m_value = 0;
        int m_chanceToGet = 0; // percent
        void VisitFields(platform::FieldVisitor& v);
    };

    int m_rewardCount = 0;
    std::vector<Reward> m_rewards;
    std::vector<platform::AssetRef> m_iconSprites;        // 0 coin, 1 heart, 2 heal, 3 crystal
    platform::Ref<platform::GameObject> m_rewardTemplate; // a row: an image "icon" and a text "amount"
    platform::Ref<platform::RectTransform> m_container;
    float m_moveTime = 0.4f; // seconds of real time for one pass of the strip
    platform::Ref<platform::GameObject> m_claimButton;
    bool m_isFree = false;
    platform::AssetRef m_spinTick, m_rewardClaim, m_audioClaim;
    std::vector<std::string> weaponsInPool; // weapon skin names
    std::vector<WeaponName> weaponNames;
    std::vector<platform::AssetRef> m_weaponSprites;
    std::vector<std::string> skinsInPool;
    std::vector<platform::AssetRef> m_skinSprites;

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<CheckpointReward>& t);

    void Init(PopupCheckpoint* popup);
    void MoveToWinner();
    void End();
    void ClaimOnClick();

    // The row a roll of 0..99 stops on: the first whose chance, summed with those before it, exceeds the
    // roll; -1 when the chances add up to no more than the roll.
    static int WinnerOf(const std::vector<int>& summedChances, int roll);
    // The strip's resting height that centres row `winner` of `count` rows.
    static float WinnerY(int count, int winner) {
        return ROW_HEIGHT / 2 * count - ROW_HEIGHT * winner - ROW_HEIGHT / 2;
    }

    int winnerIndex() const { return m_winnerIndex; }
    bool claimed() const { return m_claimed; }
    const std::string& rewardSkinName() const { return m_rewardSkinName; }
    WeaponName rewardWeaponName() const { return m_rewardWeaponName; }

private:
    void Pay();
    platform::Routine IShowClaim();
    std::vector<int> m_chanceToGet;
    WeaponName m_rewardWeaponName = WeaponName::Sword;
    std::string m_rewardSkinName;
    platform::Ref<PopupCheckpoint> m_popup;
    platform::Ref<platform::GameObject> m_audio;
    int m_winnerIndex = -1;
    platform::Vec3 m_originalPos{};
    bool m_claimed = false;
    bool m_settled = false;
};

#pragma once
// The heart and crystal bonus banner: "+value" with a spinning light and one icon per unit flying to the
// hero's avatar; each landing heart raises the shown heart total by one.
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class BonusRewardUI : public platform::Component {
public:
    enum class RewardType { Heart = 0, Crystal = 1 };
    static constexpr float LAUNCH_INTERVAL = 0.1f; // seconds of real time
    static constexpr float HIDE_DELAY = 1;

    platform::Ref<platform::GameObject> m_bonusReward;
    platform::Ref<platform::GameObject> m_popUpIcon;
    platform::Ref<platform::GameObject> m_layerEffect;
    platform::Ref<platform::GameObject> m_lightEffect;
    platform::AssetRef m_audioBonus, m_audioCollect;
    std::vector<platform::AssetRef> m_rewardSprite;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void OnBonusHeart(int value);
    void OnBonusCrystal(int value);

private:
    platform::Routine BonusReward(int value, RewardType type);
};

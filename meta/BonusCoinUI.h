#pragma once
// The coin bonus banner: "+amount" with a spinning light, and up to ten coins that fly to the coin counter
// while it counts up. The profile was credited before the banner shows; the banner only shows it.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class BonusCoinUI : public platform::Component {
public:
    static constexpr float LAUNCH_INTERVAL = 0.1f; // seconds of real time between two pieces
    static constexpr float HIDE_DELAY = 1;

    platform::Ref<platform::GameObject> m_bonusCoin;
    platform::Ref<platform::GameObject> m_popUpIcon;
    platform::Ref<platform::GameObject> m_layerEffect;
    platform::Ref<platform::GameObject> m_lightEffect;
    platform::AssetRef m_audioCollectCoin, m_audioBonus, m_audioRainCoin;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void OnBonusCoin(int coin);
    int running() const { return m_running; }

private:
    platform::Routine BonusCoin(int coin);
    int m_running = 0;
};

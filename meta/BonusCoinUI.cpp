/*
 * Shows a coin bonus that is already in the profile: the bonus event fills in and opens the
 * banner, then a coroutine launches copies of its icon one at a time, and each landing moves the
 * shown coin total a step further. The pieces of one bonus share a burst record, which the landing
 * callbacks keep alive after the coroutine ends. m_running counts the coroutines in progress,
 * since a second bonus can start before the first is over.
 */
#include "meta/BonusCoinUI.h"

#include <memory>

#include "core/MainController.h"
#include "core/MainModel.h"
#include "meta/MainScene.h"
#include "meta/RewardFlight.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

using namespace platform;

void BonusCoinUI::Awake() {
    if (GameObject* b = m_bonusCoin.Get())
        b->SetActive(false);
    Listen(MainController::bonusCoinEvent, [this](int coin) { OnBonusCoin(coin); });
}

void BonusCoinUI::VisitFields(FieldVisitor& v) {
    v.Field("m_bonusCoin", m_bonusCoin);
    v.Field("m_popUpIcon", m_popUpIcon);
    v.Field("m_layerEffect", m_layerEffect);
    v.Field("m_lightEffect", m_lightEffect);
    v.Field("m_audioCollectCoin", m_audioCollectCoin);
    v.Field("m_audioBonus", m_audioBonus);
    v.Field("m_audioRainCoin", m_audioRainCoin);
}

void BonusCoinUI::OnBonusCoin(int coin) {
    if (coin <= 0)
        return;
    GameObject* banner = m_bonusCoin.Get();
    if (!banner)
        return;
    RewardFlight::PlayClip(m_audioBonus);
    banner->SetActive(true);
    if (GameObject* t = banner->Find("text-coin-value"))
        if (Text* text = t->GetComponent<Text>())
            text->text = "+" + std::to_string(coin);
    StartCoroutine(BonusCoin(coin));
}

Routine BonusCoinUI::BonusCoin(int coin) {
    ++m_running;
    RewardFlight::SpinLight(m_lightEffect.Get());
    co_await RealSeconds(0.5);
    RewardFlight::PlayClip(m_audioRainCoin);
    GameObject* banner = m_bonusCoin.Get();
    GameObject* icon = banner ? banner->Find("icon") : nullptr;
    GameObject* layer = m_layerEffect.Get();
    if (!icon || !layer) {
        // Every way out after the increment has to take it back, or running() would never return
        // to zero.
        --m_running;
        co_return;
    }
    const Vec3 start = icon->transform().position();
    const std::vector<Vec3> path =
        RewardFlight::BannerPath(start, MainScene::m_coinObject.Get(), m_popUpIcon.Get(), Vec3{0, 0, 0});

    // totalCoin already includes the bonus, so this is the total to count up from: 125 coins after
    // a bonus of 25 give 100.
    const int last = MainModel::totalCoin - coin;
    auto burst = std::make_shared<RewardBurst>();
    burst->pieces = RewardFlight::BonusCoinPieces(coin, MainModel::extraCoin);
    // Kept as a fraction: 25 coins in 10 pieces make 2.5 a piece, which integer division would cut
    // to 2.
    const double ratio = double(coin) / burst->pieces;
    RewardFlightLeg leg{3, true, 0.2f, 0.8f, 3, 0.5f};
    // A local copy lets the callbacks capture the sound itself and not this component, which may
    // be gone when a piece lands.
    AssetRef collect = m_audioCollectCoin;
    for (int i = 0; i < burst->pieces; ++i) {
        InstantiateOptions options;
        options.parent = layer;
        options.worldPosition = start;
        GameObject* piece = Instantiate(*icon, options);
        if (piece) {
            ++burst->launched;
            RewardFlight::Fly(
                *piece, path, leg, [collect] { RewardFlight::PlayClip(collect); },
                [burst, last, ratio, coin] {
                    MainController::SimulateUpdateCoin(
                        RewardFlight::StepValue(last, ratio, burst->LaunchCounter(), coin));
                });
        }
        co_await RealSeconds(LAUNCH_INTERVAL);
    }
    burst->allLaunched = true;
    co_await RealSeconds(HIDE_DELAY);
    if (GameObject* b = m_bonusCoin.Get())
        b->SetActive(false);
    --m_running;
}

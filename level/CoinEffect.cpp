#include "level/CoinEffect.h"

#include <algorithm>

#include "core/GameConfigObject.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "level/CoinSingleEffect.h"
#include "level/GameController.h"
#include "platform/scene/Scene.h"

using namespace platform;

void CoinEffect::VisitFields(FieldVisitor& v) {
    v.Field("timeDelay", timeDelay);
    v.Field("m_coinEffect", m_coinEffect);
    v.Field("m_audioCollect", m_audioCollect);
}

void CoinEffect::Init(int coins, GameObject* parent) {
    if (coins <= 0) {
        Destroy(&gameObject());
        return;
    }
    gameObject().SetActive(true);
    gameObject().SetParent(parent, true);
    GameController::UpdatePointMonster(coins);
    StartCoroutine(ICoins(coins, parent));
}

Routine CoinEffect::ICoins(int coins, Ref<GameObject> parent) {
    // Whole units per text, so every unit of the burst is credited: a text shows its units x (level + 3),
    // never more than 100 coins.
    const int perUnit = MainModel::extraCoin + 3;
    const int unitsPerText = std::max(1, MAX_COINS_PER_TEXT / std::max(1, perUnit));
    int left = coins;
    while (left > 0) {
        const int units = std::min(unitsPerText, left);
        left -= units;
        if (!m_audioCollect.empty())
            SoundManager::PlaySound(AssetName(m_audioCollect), false, false);
        CoinSingleEffect* effect = nullptr;
        if (const GameObject* source = m_coinEffect.Get()) {
            GameObject* text = Instantiate(*source);
            text->SetActive(true);
            effect = text->GetComponent<CoinSingleEffect>();
        }
        if (effect)
            effect->Init(units, transform().position(), parent.Get());
        else
            GameController::UpdateCoin(units); // no text to show: the units are still the player's
        co_await Seconds(timeDelay);
    }
    Destroy(&gameObject());
}

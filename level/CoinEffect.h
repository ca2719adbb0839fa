#pragma once
// A coin burst: releases a large amount of level coins as a series of coin texts of at most 100 coins
// each, one every `timeDelay` seconds, and removes itself when the last has gone out.
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"

class CoinEffect : public platform::Component {
public:
    // Coins shown by one text at most.
    static constexpr int MAX_COINS_PER_TEXT = 100;

    float timeDelay = 0.2f;                           // seconds between two texts
    platform::Ref<platform::GameObject> m_coinEffect; // one coin text (carries CoinSingleEffect)
    platform::AssetRef m_audioCollect;                // clip name, played for every text

    void VisitFields(platform::FieldVisitor& v) override;

    // `coins` are units; all of them are credited, spread over the texts.
    void Init(int coins, platform::GameObject* parent);

private:
    platform::Routine ICoins(int coins, platform::Ref<platform::GameObject> parent);
};

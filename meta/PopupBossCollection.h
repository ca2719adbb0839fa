#pragma once
// The boss collection: one card per configured boss in order of unlocking, locked until the frontier passes
// its unlock level, then playable with its reward; a card starts that boss fight after an interstitial.
// Cards appear one per frame.
#include <string>
#include <vector>

#include "meta/PopupBase.h"
#include "platform/routine/Routine.h"

class PopupBossCollection : public PopupBase {
public:
    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<PopupBossCollection>& t);

    // The card's play button: the boss named by the card, when the configuration has it.
    void ItemOnclick(const std::string& bossName);
    std::vector<platform::GameObject*> Cards() const;

private:
    platform::Routine ICards();

    bool m_played = false;
};

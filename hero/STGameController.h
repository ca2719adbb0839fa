#pragma once
// The static hub of the hero's hit points: the only way to hurt the hero (HitPlayer), to heal it
// (UpdatePlayerHp with a positive amount) and to switch its immunity. Each change is announced by one of
// three events; subscribers run inside the operation, in the order the operations document.
#include <memory>

#include "level/DamageDealerInfo.h"
#include "platform/event/Event.h"

class STGameController {
public:
    // Hit points before, after.
    static platform::Event<int, int> updatePlayerHpEvent;
    // The record of an accepted hit (raised after the hit points fell).
    static platform::Event<const std::shared_ptr<DamageDealerInfo>&> hitPlayerEvent;
    // active, fromHit (true only when a hit switched it on).
    static platform::Event<bool, bool> updatePlayerImmunityEvent;

    // Full hit points, immunity off; once per level start.
    static void Init();
    // Dropped at 0 hit points, while immune or for an empty record. Otherwise, in this order: immunity on
    // (its event), the hit points fall (their event), the hit event.
    static void HitPlayer(const std::shared_ptr<DamageDealerInfo>& info);
    // Adds a signed amount within [0, maximum] and raises the hit-point event, even when the clamp left the
    // value unchanged; a loss (or 0) at 0 hit points changes and raises nothing.
    static void UpdatePlayerHp(int value);
    static void UpdatePlayerImmunity(bool active, bool fromHit);

    // Puts this hub behind the level rules' hero seams. Installing twice changes nothing.
    static void InstallHooks();
};

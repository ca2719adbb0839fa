#include "hero/STGameController.h"

#include "hero/STGameModel.h"
#include "level/LevelPlayHooks.h"

using platform::Event;

Event<int, int> STGameController::updatePlayerHpEvent;
Event<const std::shared_ptr<DamageDealerInfo>&> STGameController::hitPlayerEvent;
Event<bool, bool> STGameController::updatePlayerImmunityEvent;

namespace {
const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        STGameController::updatePlayerHpEvent.Clear();
        STGameController::hitPlayerEvent.Clear();
        STGameController::updatePlayerImmunityEvent.Clear();
    });
    return true;
}();
} // namespace

void STGameController::Init() {
    STGameModel::Init();
}

void STGameController::HitPlayer(const std::shared_ptr<DamageDealerInfo>& info) {
    if (!info || STGameModel::m_hp <= 0 || STGameModel::immunity)
        return;
    // The hero's blink timer starts here and waits for the Hurt state the hit event brings about; by the
    // hit event the hit points already tell whether the hit was fatal.
    UpdatePlayerImmunity(true, true);
    UpdatePlayerHp(-info->damage);
    hitPlayerEvent.Raise(info);
}

void STGameController::UpdatePlayerHp(int value) {
    const int before = STGameModel::m_hp;
    if (value <= 0 && before <= 0)
        return;
    STGameModel::UpdateHp(value);
    updatePlayerHpEvent.Raise(before, STGameModel::m_hp);
}

void STGameController::UpdatePlayerImmunity(bool active, bool fromHit) {
    // Lava, water and the fall-off net lift the immunity before their fatal hit; after the win none does.
    STGameModel::immunity = active || STGameModel::won;
    updatePlayerImmunityEvent.Raise(active, fromHit);
}

void STGameController::InstallHooks() {
    HeroHooks::init = [] { Init(); };
    HeroHooks::updatePlayerImmunity = [](bool active, bool fromHit) {
        UpdatePlayerImmunity(active, fromHit);
    };
    HeroHooks::updatePlayerHp = [](int value) { UpdatePlayerHp(value); };
    HeroHooks::subscribePlayerHp = [](HeroHooks::HpHandler handler) {
        return updatePlayerHpEvent.Add(std::move(handler));
    };
    HeroHooks::killPlayer = [] {
        if (STGameModel::m_hp <= 0)
            return;
        UpdatePlayerImmunity(false, false);
        auto fatal = std::make_shared<DamageDealerInfo>();
        fatal->damage = STGameModel::m_hp;
        HitPlayer(fatal);
    };
}

/*
 * Holds the hero's hit points and flags as static state, set by Init at level start and changed
 * through UpdateHp.
 */
#include "hero/STGameModel.h"

#include <algorithm>

#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "platform/event/Event.h"

int STGameModel::m_hp = 0;
bool STGameModel::immunity = false;
bool STGameModel::won = false;

namespace {
// The constant exists so that its initializer registers the reset at program start.
const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        STGameModel::m_hp = 0;
        STGameModel::immunity = false;
        STGameModel::won = false;
    });
    return true;
}();
} // namespace

int STGameModel::MaxHp() {
    return RemoteConfig::defaultHP + MainModel::extraHP;
}

void STGameModel::Init() {
    m_hp = MaxHp();
    immunity = false;
    won = false;
}

void STGameModel::UpdateHp(int value) {
    // Clamped on the wide type: a huge heal or hit never wraps around.
    const long long next = static_cast<long long>(m_hp) + value;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. At 20
    // of 30 points, adding 15 gives 30.
    m_hp = static_cast<int>(std::clamp<long long>(next, 0, std::max(0, MaxHp())));
}

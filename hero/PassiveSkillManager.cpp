/*
 * Applies the unlocked upgrades of the profile to the hero. Awake subscribes to the upgrade event
 * and applies the list once itself; both paths go through OnUpdateUpgrades, which maps each name
 * to a skill and either switches on a child collider or writes a bonus into MainModel. Other code
 * reads the bonuses from there, such as the maximum hit points in STGameModel.
 */
#include "hero/PassiveSkillManager.h"

#include "core/MainModel.h"
#include "hero/STGameController.h"
#include "level/GameController.h"
#include "level/LevelEnums.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

namespace {
// A missing target is skipped, and one without a circle collider is still switched on.
void ActivateWithRadius(GameObject* target, float radius) {
    if (!target)
        return;
    target->SetActive(true);
    if (auto* circle = target->GetComponent<CircleCollider2D>())
        circle->SetRadius(radius);
}
} // namespace

void PassiveSkillManager::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_magnet", m_magnet);
    v.Field("m_starDetector", m_starDetector);
    v.Field("m_magnetRadius", m_magnetRadius);
    v.Field("m_detectorRadius", m_detectorRadius);
    v.Field("m_lightningDamage", m_lightningDamage);
    v.Field("m_lightningRadius", m_lightningRadius);
    v.Field("m_lightningBounce", m_lightningBounce);
    v.Field("m_lightningJumpDelay", m_lightningJumpDelay);
    v.Field("m_lightningDamageRatio", m_lightningDamageRatio);
}

void PassiveSkillManager::Awake() {
    Listen(GameController::updateUpgradesEvent,
           [this](bool updateHealth) { OnUpdateUpgrades(updateHealth); });
    // The event only reports later changes, so upgrades already owned are applied here.
    OnUpdateUpgrades(true);
}

void PassiveSkillManager::OnUpdateUpgrades(bool updateHealth) {
    const EnumInfo& names = EnumTraits<PassiveSkill>::Info();
    // A copy: applying a skill may run listeners that change the profile.
    const std::vector<std::string> upgrades = MainModel::unlockedUpgrades;
    for (const std::string& name : upgrades) {
        const std::optional<int> value = names.ValueOf(name);
        // The list may hold names that are not passive skills; they are passed over.
        if (!value)
            continue;
        switch (static_cast<PassiveSkill>(*value)) {
        case PassiveSkill::MAGNET:
            ActivateWithRadius(m_magnet.Get(), m_magnetRadius);
            break;
        case PassiveSkill::MAGNET_X2:
            // Computed from the base radius, not the current one, so applying the list again does
            // not keep doubling it: the default 3 gives 6 each time.
            ActivateWithRadius(m_magnet.Get(), 2 * m_magnetRadius);
            break;
        case PassiveSkill::STARS:
            ActivateWithRadius(m_starDetector.Get(), m_detectorRadius);
            break;
        case PassiveSkill::HEALTH:
            MainModel::extraHP = HEALTH_BONUS;
            break;
        case PassiveSkill::HEALTH_X2:
            MainModel::extraHP = HEALTH_X2_BONUS;
            break;
        case PassiveSkill::COIN_X2:
            MainModel::extraCoin = COIN_X2_STEP;
            break;
        case PassiveSkill::LIGHTNING:
            MainModel::lightningInfo = LightningInfo{m_lightningDamage, m_lightningRadius, m_lightningBounce,
                                                     m_lightningJumpDelay, m_lightningDamageRatio};
            break;
        case PassiveSkill::SHADOWSLASH:
            MainModel::extraDamage = SHADOWSLASH_DAMAGE;
            break;
        }
    }
    // Runs after the loop, so extraHP and the maximum derived from it are already up to date when
    // the points are added and clamped. With a bonus of 30 the hero gains up to 30 points.
    if (updateHealth)
        STGameController::UpdatePlayerHp(MainModel::extraHP);
}

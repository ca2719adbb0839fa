/*
 * Swings an axe whose strength follows the charge level. StartHit opens the hit and hands over to
 * ActiveSkill, which picks the sound, the shake or vibration and the scan by strainIndex; other
 * levels do nothing there. A full charge asks for the hold tutorial through the listener added in
 * OnEnable.
 */
#include "hero/BattleAxe.h"

#include "core/GameEnums.h"
#include "hero/BattleAxeTrail.h"
#include "hero/STPlayerStats.h"
#include "level/GameController.h"
#include "platform/scene/GameObject.h"

using namespace platform;

void BattleAxe::VisitFields(FieldVisitor& v) {
    Weapon::VisitFields(v);
    v.Field("m_trail", m_trail);
    v.Field("m_traiDamage", m_traiDamage);
}

void BattleAxe::OnEnable() {
    // OnEnable can run again when the object is switched back on; the flag keeps a second listener
    // from being added.
    if (m_listening)
        return;
    m_listening = true;
    Listen(strainFullEvent, [this] { OnStrainFull(); });
}

void BattleAxe::OnStrainFull() {
    GameController::ActivateInputTutorial(InputTutorialType::Hold, InputTutorialTarget::Fight, false);
}

void BattleAxe::StartHit() {
    canHit = true;
    ActiveSkill();
}

void BattleAxe::ActiveSkill() {
    // The axe's own messages go to its parent, the hero.
    GameObject* hero = gameObject().parent();
    if (strainIndex == 0) {
        PlayFightClip(0);
        GameController::ShakeCameraWeak();
        StartHitScan(enemyAttackArea.Get(), attackData(), hero);
    } else if (strainIndex == 1) {
        PlayFightClip(1);
        GameController::VibrateCustom(Vec3(0.2f, 0.2f, 0), 0.2f);
        StartHitScan(enemyAttackArea.Get(), attackData(), hero);
        const STPlayerStats* stats = player.Get();
        // The trail carries its own record with m_traiDamage, separate from the swing's damage.
        if (stats && stats->isGround())
            SpawnTrail(PlainRecord(m_traiDamage, hero ? &hero->transform() : nullptr));
    }
}

void BattleAxe::SpawnTrail(const std::shared_ptr<DamageDealerInfo>& record) {
    const GameObject* hero = Hero();
    if (!hero)
        return;
    // The direction also signs the offset: with -1, a hero at x = 5 gets the trail at x = 4.
    const int direction = HeroDirection();
    GameObject* trail =
        SpawnAt(m_trail, HeroParent(), hero->transform().position() + Vec3(float(direction), 0, 0));
    if (!trail)
        return;
    if (BattleAxeTrail* t = trail->GetComponent<BattleAxeTrail>())
        t->Init(record, direction);
}

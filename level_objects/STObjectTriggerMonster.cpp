/*
 * Runs one monster wave from hidden to cleared. Start hides the listed objects and collects the
 * real monsters; the wave's key calls Begin, which brings them out through growing portals and
 * schedules the portals' removal. Losses reach the wave in two ways, the death event through Gone
 * and a check in Update. Both shrink the same list and share one flag, so the next wave's key is
 * sent once.
 */
#include "level_objects/STObjectTriggerMonster.h"

#include <algorithm>

#include "enemies/STObjectMonster.h"
#include "level/GameController.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

void STObjectTriggerMonster::VisitFields(FieldVisitor& v) {
    v.Field("m_key", m_key);
    v.Field("m_nextWaveKey", m_nextWaveKey);
    v.Field("m_readySpawnTime", m_readySpawnTime);
    v.Field("m_monsters", m_monsters);
    v.Field("m_portalTemplate", m_portalTemplate);
}

void STObjectTriggerMonster::Start() {
    if (m_monsters.empty())
        return;
    for (auto& m : m_monsters)
        if (GameObject* g = m.Get()) {
            g->SetActive(false);
            // Objects without a monster component are hidden and shown with the wave, but its end
            // doesn't wait for them.
            if (g->GetComponent<STObjectMonster>())
                m_realMonsters.push_back(m);
        }
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state, const Ref<GameObject>&) {
        if (key == m_key && state && !m_actived)
            Begin();
    });
    Listen(GameController::monsterDeadEvent, [this](const Ref<GameObject>& dead) { Gone(dead.Get()); });
}

void STObjectTriggerMonster::Begin() {
    // Set first, so the same key arriving again can't start the wave twice.
    m_actived = true;
    const GameObject* portal = Templates::Get(m_portalTemplate.address);
    // With the default 2 s, the portal grows during the first second and the monster during the
    // next.
    const float half = m_readySpawnTime / 2;
    for (auto& m : m_monsters) {
        GameObject* g = m.Get();
        if (!g)
            continue;
        STObjectMonster* monster = g->GetComponent<STObjectMonster>();
        if (!monster) {
            g->SetActive(true);
            continue;
        }
        // Behaviour stays paused while the monster is growing and starts once it has its full
        // size.
        monster->PauseBehaviour();
        const Vec3 at = monster->center ? monster->center->position() : g->transform().position();
        GameObject* p = nullptr;
        if (portal) {
            InstantiateOptions options;
            options.parent = gameObject().parent();
            options.worldPosition = at;
            options.rotation = Quat();
            p = Instantiate(*portal, options);
        }
        Ref<GameObject> monsterObj = g;
        // Runs when the portal is open. The monster is held by Ref because it may be destroyed
        // during the wait.
        auto grow = [monsterObj, half] {
            GameObject* mg = monsterObj.Get();
            if (!mg)
                return;
            mg->SetActive(true);
            // The monster's own scale is read before it is zeroed, as it is the size to grow back
            // to.
            const Vec3 scale = mg->transform().localScale();
            mg->transform().SetLocalScale({0, 0, 0});
            TransformTweens::Scale(mg->transform(), scale, half).OnComplete([monsterObj] {
                if (GameObject* done = monsterObj.Get())
                    if (STObjectMonster* sm = done->GetComponent<STObjectMonster>())
                        sm->StartBehaviour();
            });
        };
        if (p) {
            p->transform().SetLocalScale({0, 0, 0});
            m_portals.emplace_back(p);
            TransformTweens::Scale(p->transform(), {1, 1, 1}, half).OnComplete(grow);
        } else {
            // Without a portal, a tween from the wave's scale to that same scale serves as a
            // timer, so the monster still appears after the first half.
            TransformTweens::Scale(transform(), transform().localScale(), half).OnComplete(grow);
        }
    }
    StartCoroutine(IClosePortals());
}

Routine STObjectTriggerMonster::IClosePortals() {
    // Waits a little past the whole spawn: 2.2 s by default, when the monsters have grown.
    co_await Seconds(m_readySpawnTime + 0.2f);
    for (auto& p : m_portals)
        if (GameObject* g = p.Get())
            Destroy(g);
    m_portals.clear();
}

void STObjectTriggerMonster::Gone(const GameObject* monster) {
    // The death event reports monsters from anywhere in the level, so one that isn't in this wave
    // is ignored.
    auto it = std::find_if(m_realMonsters.begin(), m_realMonsters.end(),
                           [monster](const Ref<GameObject>& m) { return m.Get() == monster; });
    if (it == m_realMonsters.end())
        return;
    m_realMonsters.erase(it);
    // The dead monster leaves the spawn list too, so a later Begin would not bring it out.
    std::erase_if(m_monsters, [monster](const Ref<GameObject>& m) { return m.Get() == monster; });
    if (m_realMonsters.empty() && !m_cleared) {
        m_cleared = true;
        GameController::DoTrigger(m_nextWaveKey, true, {});
    }
}

// A monster removed without dying (a hazard, the fall-off net) counts as gone: the wave must not stall.
void STObjectTriggerMonster::Update(float) {
    if (!m_actived || m_cleared)
        return;
    const size_t before = m_realMonsters.size();
    // Empty references and objects already marked for destruction both count as gone, so the wave
    // needn't wait for the removal to finish.
    std::erase_if(m_realMonsters, [](const Ref<GameObject>& m) { return !m || m.IsPendingDestroy(); });
    // Asking for a non-empty list beforehand means that a wave with no real monsters doesn't count
    // as cleared here.
    if (before > 0 && m_realMonsters.empty()) {
        m_cleared = true;
        GameController::DoTrigger(m_nextWaveKey, true, {});
    }
}

/*
 * Sets four particle effects once, when the object is created, according to the chosen weather.
 * Apart from that, it tells the game controller when the player enters the zone, with true, and
 * when he leaves, with false.
 */
#include "level_objects/ObjectWeather.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectWeather::VisitFields(FieldVisitor& v) {
    v.Field("m_weather", m_weather);
    v.Field("m_rainEff", m_rainEff);
    v.Field("m_dustEff", m_dustEff);
    v.Field("m_sparkStoneEff", m_sparkStoneEff);
    v.Field("m_windEff", m_windEff);
    v.Field("m_collider", m_collider);
    v.Field("m_width", m_width);
    v.Field("m_height", m_height);
    v.Field("m_rate", m_rate);
}

namespace {
// Starts or stops one effect; an effect that is not set is skipped.
void Run(const Ref<ParticleSystem>& p, bool on) {
    ParticleSystem* ps = p.Get();
    if (!ps)
        return;
    if (on) {
        // A child of an inactive object stays inactive, so the direct parent is switched on too.
        // Ancestors further up are left as they are.
        if (GameObject* parent = ps->gameObject().parent())
            parent->SetActive(true);
        ps->gameObject().SetActive(true);
        ps->Play();
    } else {
        // Only the playing stops; the effect's object and its parent keep their active state.
        ps->Stop();
    }
}
} // namespace

// Any weather other than Windy or Rain leaves all four effects as they were set up.
void ObjectWeather::Awake() {
    if (m_weather == Weather::Windy) {
        Run(m_rainEff, false);
        Run(m_dustEff, true);
        Run(m_sparkStoneEff, true);
        Run(m_windEff, true);
    } else if (m_weather == Weather::Rain) {
        Run(m_rainEff, true);
        Run(m_dustEff, false);
        Run(m_sparkStoneEff, false);
        Run(m_windEff, false);
    }
}

void ObjectWeather::UpdateSize() {
    if (BoxCollider2D* c = m_collider.Get())
        c->SetSize({m_width, m_height});
}

void ObjectWeather::OnTriggerEnter2D(Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        GameController::UpdateWeather(m_weather, true);
}

void ObjectWeather::OnTriggerExit2D(Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        GameController::UpdateWeather(m_weather, false);
}

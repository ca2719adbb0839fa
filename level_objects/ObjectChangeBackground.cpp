/*
 * Changes the background season when the hero crosses a trigger zone. The enter and exit handlers
 * first ask the virtual Blocked, then pick a season by mode. The base class answers from flags set
 * by its event listeners; the derived class tests hit points and the hero's body instead, but
 * shares the finish flag.
 */
#include "level_objects/ObjectChangeBackground.h"

#include "hero/STGameModel.h"
#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"
#include "platform/scene/Transform.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectChangeBackground::VisitFields(FieldVisitor& v) {
    v.Field("m_startSeason", m_startSeason);
    v.Field("m_endSeason", m_endSeason);
    v.Field("m_fadeTime", m_fadeTime);
    v.Field("m_useArea", m_useArea);
}

void ObjectChangeBackground::Awake() {
    Listen(GameController::finishEvent, [this](Vec2, Vec2) { m_gameFinished = true; });
    Listen(GameController::ballHurtEvent, [this](bool dead) {
        if (dead)
            m_ballDead = true;
    });
    // A revival makes the zone work again; m_gameFinished, once set, stays set.
    Listen(GameController::updateRevivalCameraEvent, [this](Vec3) { m_ballDead = false; });
}

bool ObjectChangeBackground::Blocked(const Collider2D& other) const {
    return m_gameFinished || m_ballDead || !LevelObjects::IsPlayer(other);
}

bool STObjectChangeBackground::Blocked(const Collider2D& other) const {
    return m_gameFinished || STGameModel::m_hp <= 0 || !LevelObjects::IsHeroBody(other);
}

void ObjectChangeBackground::OnTriggerEnter2D(Collider2D& other) {
    if (Blocked(other))
        return;
    if (m_useArea) {
        GameController::ChangeBackground(m_startSeason, m_fadeTime);
        return;
    }
    // With the zone at x 10, a hero at 12 gets m_startSeason; one at 8, or exactly 10, gets
    // m_endSeason.
    const bool fromRight = other.transform().position().x > transform().position().x;
    GameController::ChangeBackground(fromRight ? m_startSeason : m_endSeason, m_fadeTime);
}

void ObjectChangeBackground::OnTriggerExit2D(Collider2D& other) {
    if (!m_useArea || Blocked(other))
        return;
    GameController::ChangeBackground(m_endSeason, m_fadeTime);
}

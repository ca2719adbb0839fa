#include "level/LevelFinishTrigger.h"

#include "level/GameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace {
constexpr const char* PLAYER_TAG = "Player";
}

void LevelFinishTrigger::VisitFields(FieldVisitor& v) {
    v.Field("m_startOffset", m_startOffset);
    v.Field("m_finishOffset", m_finishOffset);
    v.Field("m_winDelay", m_winDelay);
}

void LevelFinishTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (m_reached || !other.gameObject().CompareTag(PLAYER_TAG))
        return;
    m_reached = true;
    const Vec3 at = transform().position();
    GameController::Finish(at + Vec3(m_startOffset, 0), at + Vec3(m_finishOffset, 0));
    StartCoroutine(IWin());
}

Routine LevelFinishTrigger::IWin() {
    co_await Seconds(m_winDelay);
    GameController::CompleteLevel();
}

#include "level/LevelFinishTrigger.h"

#include "core/MainModel.h"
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

namespace {
// The hero's win animation ends the level itself; only a body without the hero's controller needs the
// trigger to do it (the controller's class is found by its registered name: the level does not know the hero).
bool IsHero(const GameObject& g) {
    for (const GameObject* o = &g; o; o = o->parent())
        for (auto& c : o->components())
            if (c->TypeName() == "STPlayerController") return true;
    return false;
}
} // namespace

void LevelFinishTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (m_reached || !other.gameObject().CompareTag(PLAYER_TAG))
        return;
    m_reached = true;
    const Vec3 at = transform().position();
    GameController::Finish(at + Vec3(m_startOffset, 0), at + Vec3(m_finishOffset, 0));
    if (!IsHero(other.gameObject())) StartCoroutine(IWin());
}

Routine LevelFinishTrigger::IWin() {
    // Ends only the run that reached the finish: if the level ended otherwise meanwhile (the hero's own win,
    // a quit) and a new run began, that run is not this trigger's to complete.
    std::shared_ptr<LevelResult> run = MainModel::levelResult;
    co_await Seconds(m_winDelay);
    if (run && MainModel::levelResult == run) GameController::CompleteLevel();
}

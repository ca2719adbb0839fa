/*
 * Sends a stored list of keys on the level's trigger bus, each with state true and no source
 * object. Reflect registers the two methods under their names.
 */
#include "level_objects/TriggerController.h"

#include "level/GameController.h"
#include "platform/template/FieldVisitor.h"

void TriggerController::Reflect(platform::TypeBuilder<TriggerController>& b) {
    b.Method("TriggerDead", &TriggerController::TriggerDead)
        .Method("SetTriggerDead", &TriggerController::SetTriggerDead);
}

void TriggerController::VisitFields(platform::FieldVisitor& v) {
    v.Field("deadKeys", deadKeys);
}

void TriggerController::TriggerDead() {
    const std::vector<std::string> keys = deadKeys; // a listener may replace the list
    for (const std::string& key : keys)
        GameController::DoTrigger(key, true, {});
}

// Replaces the whole list; a call made while TriggerDead is sending affects only the next firing.
void TriggerController::SetTriggerDead(std::vector<std::string> keys) {
    deadKeys = std::move(keys);
}

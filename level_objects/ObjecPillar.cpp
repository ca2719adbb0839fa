#include "level_objects/ObjecPillar.h"

#include "level/GameController.h"
#include "level_objects/LevelObjectHelpers.h"

void ObjecPillar::OnTriggerEnter2D(platform::Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        GameController::UpdateHealth(-1);
}

/*
 * Turns the hero's trigger entries into one-heart hits, passing along the pillar's transform.
 */
#include "level_objects/ObjecPillar.h"

#include "level_objects/HazardDamage.h"
#include "level_objects/LevelObjectHelpers.h"

void ObjecPillar::OnTriggerEnter2D(platform::Collider2D& other) {
    if (LevelObjects::IsPlayer(other))
        Hazards::TakeHearts(1, &transform());
}

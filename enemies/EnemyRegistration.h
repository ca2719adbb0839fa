#pragma once
// Registers the hittable base, the monster base with its sensing children, the monsters and the enemy
// projectiles by their data names.
void RegisterEnemyComponents();

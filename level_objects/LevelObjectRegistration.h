#pragma once
// Registers the level objects (switches, doors and keys, checkpoints, the finish, pickups, zones) by the
// names level data uses, and installs their entries into the level hub's seams.
void RegisterLevelObjectComponents();

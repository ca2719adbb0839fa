#pragma once
// Registers the level's controls, gameplay camera, background layers, quests and dialogue triggers with the
// component registry, and installs their entries into the level's seams (move input for the level objects,
// the quest list view) and the confiners' reading of border boxes.
void RegisterLevelInputComponents();

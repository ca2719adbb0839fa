#pragma once
// Registers the level view's component types with the component registry and puts the level hub's entries
// into the core's seams.
void RegisterLevelComponents();

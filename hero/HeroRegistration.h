#pragma once
// Registers the hero's component classes by their data names and puts the hit-point hub behind the level
// rules' hero seams.
void RegisterHeroComponents();

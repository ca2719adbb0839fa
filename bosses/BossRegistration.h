#pragma once
// Registers the bosses' component types and the boss bar's view of them.
void RegisterBossComponents();

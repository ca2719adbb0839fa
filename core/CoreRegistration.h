#pragma once
// Registers the game core's component types (those the scene data names) with the component registry.
void RegisterCoreComponents();

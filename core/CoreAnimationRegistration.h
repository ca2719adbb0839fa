#pragma once
// Registers the game core's skin, animator-bridge and feedback components with the component registry.
void RegisterCoreAnimationComponents();

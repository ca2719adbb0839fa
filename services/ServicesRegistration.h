#pragma once
// Registers the platform services' components by the names the start-up scene uses.
void RegisterServiceComponents();

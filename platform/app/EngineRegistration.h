#pragma once

namespace platform {
// Registers every engine component type with the component registry and installs the engine systems.
void RegisterEngineComponents();
} // namespace platform

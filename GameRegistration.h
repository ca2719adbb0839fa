#pragma once
// The game's entry points for the runner.
namespace platform {
struct RunnerOptions;
}

// Registers every game component type with the engine's component registry.
void RegisterGameComponents();
// Builds the first scene of the game.
void BootGame(const platform::RunnerOptions& options);

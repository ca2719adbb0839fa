#pragma once
// What the runner's --state-out and --trace tell of the level's platforms: where each stands, and what its
// kind keeps of its motion (path movers and tweened movers), its footing (collapsing and breaking pieces)
// or its spread (spreading blocks, endless islands).
namespace PlatformState {
// Puts the "platforms" list into the runner's state summary and its trace lines. Installing twice changes
// nothing.
void Install();
} // namespace PlatformState

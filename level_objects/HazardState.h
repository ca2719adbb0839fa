#pragma once
// What the runner's --state-out and --trace tell of the level's hazards and mechanisms: the crushers, the
// lasers, lava and water with the hero they hold, falling spikes, fans and carts.
namespace HazardState {
// Puts the "hazards" field into the runner's state summary and its trace lines. Installing twice changes
// nothing.
void Install();
} // namespace HazardState

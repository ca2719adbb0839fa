#pragma once
// Plays the shipped levels with random input: the list of levels a player meets, a seeded random input script
// in the runner's --input format, one headless run of the game binary and the checks its state summary must
// pass. The random-input scenario test and the random_play tool share it; the finish-script test shares the
// level list and the run.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace RandomPlay {

struct ShippedLevel {
    std::string levelPath; // the level's path in the configuration ("1-0", "boss-stick")
    std::string option;    // what --level is given
    int world = -1;        // the configuration's world and level, for a level of a world
    int level = -1;
    int bossIndex = -1; // for a level only the boss collection opens: its place in the boss list
};
// Names the level in test listings.
void PrintTo(const ShippedLevel& level, std::ostream* out);
// "level_1_0", "level_boss_stick": the level's name as a test name takes it (letters, digits, underscores).
std::string TestNameOf(const ShippedLevel& level);

// Every level of every world in the configuration file by its place, then the boss levels that only the boss
// collection opens, by name. Empty when the file does not read.
std::vector<ShippedLevel> ShippedLevels(const std::filesystem::path& gameConfig);

// A fixed seed for a level, so that a failing level replays the same input.
std::uint64_t SeedOf(std::string_view levelPath, std::uint64_t salt = 0);

// An input script of `frames` frames: every control of the level and the menus (moves, jumps, attacks, dash,
// skills, down, the back key, confirm) pressed and held in random bursts, and taps and drags anywhere on a
// `width` x `height` screen (the pause button and popups among them). Every pressed key is let go by the end.
// The same seed gives the same script on every machine.
std::string InputScript(std::uint64_t seed, int frames, int width = 1280, int height = 720);

struct Run {
    std::string command;
    bool exited = false; // false when a signal ended it
    int exitCode = -1;
    int signal = 0;
    nlohmann::json summary; // the --state-out file; null when none was written
};
// Plays `level` headless for `frames` frames from a fresh data folder inside `dir` with the input `script`,
// the console output to dir/out.txt; a level without an option starts on the home screen. `extraArgs` go
// to the game as they are (screenshots, for one); `launcher` runs it (a command and its options).
Run PlayHeadless(const std::filesystem::path& binary, const ShippedLevel& level, int frames,
                 const std::filesystem::path& script, const std::filesystem::path& dir,
                 std::uint64_t seed = 1, const std::string& extraArgs = "", const std::string& launcher = "");

// What is wrong with a run that should have ended cleanly after `frames` frames: the exit, logged errors, a
// missing or partial summary, numbers that are not finite. Empty when the run is sound.
std::vector<std::string> Problems(const Run& run, int frames);

} // namespace RandomPlay

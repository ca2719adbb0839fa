#pragma once
// Checks a level file against the content it uses: every placed template exists, every key a sender
// uses has a listener and every listened key a sender, the objects that expect named children have them,
// designer values lie in their ranges (amounts such as speeds, hit points, damage and times are never
// negative), references by id resolve, placed monsters and objects stand inside the level's base border and
// not inside the ground, and the finish house stands inside the base border.
#include <filesystem>
#include <string>
#include <vector>

namespace LevelCheck {

// Problems found in one level file, each a line naming the object and what is wrong; empty when sound.
std::vector<std::string> CheckLevel(const std::filesystem::path& levelFile,
                                    const std::filesystem::path& contentDir);

// Problems of the levels the game configuration lists (every world's levels and the boss levels): a level
// without its file, without a placed hero or without a finish house.
std::vector<std::string> CheckGameConfig(const std::filesystem::path& contentDir);

} // namespace LevelCheck

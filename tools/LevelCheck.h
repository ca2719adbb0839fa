#pragma once
// Checks a level file against the content it uses: every placed template exists, every key a sender
// uses has a listener and every listened key a sender, the objects that expect named children have them,
// designer values lie in their ranges, and the finish house stands inside the level's base border.
#include <filesystem>
#include <string>
#include <vector>

namespace LevelCheck {

// Problems found in one level file, each a line naming the object and what is wrong; empty when sound.
std::vector<std::string> CheckLevel(const std::filesystem::path& levelFile,
                                    const std::filesystem::path& contentDir);

} // namespace LevelCheck

#pragma once
// Where the game finds its content: the designer source folder (loose JSON, skeletons, sprites, sound table)
// and the packed folder the content packer writes (catalogue and scrambled bundles).
#include <string>

namespace platform {

// Folder of the designer content as shipped (content/).
const std::string& SourceContentDir();
// Folder of the packed content (catalogue.json, bundles/).
const std::string& BuildContentDir();

} // namespace platform

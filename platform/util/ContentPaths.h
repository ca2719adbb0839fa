#pragma once
// Where the game finds its content at run time. The content folder is the one the content packer writes:
// the catalogue, the scrambled level bundles and, under loose/, every other shipped file by its path in
// content/ (config/, remote/, skeletons/, ...). Nothing is read from the source checkout.
//
// The folder is looked up on first use, in this order:
//   1. $EMBERFALL_CONTENT_DIR;
//   2. "content" beside the running binary (a build folder);
//   3. the installed share folder, "../share/emberfall/content" from the binary's folder.
#include <string>
#include <vector>

namespace platform {

// The content folder (catalogue.json, bundles/, loose/).
const std::string& ContentDir();
// The shipped files that are read as they are: ContentDir()/loose.
const std::string& LooseContentDir();
// Whether the content folder holds a catalogue; false when no candidate did.
bool ContentFound();
// The folders the lookup tried, in order (for the message when none held the content).
const std::vector<std::string>& ContentCandidates();
// Sets the content folder (tests, tools); an empty folder looks it up again.
void SetContentDir(const std::string& dir);

// The older names of the two folders.
inline const std::string& BuildContentDir() {
    return ContentDir();
}
inline const std::string& SourceContentDir() {
    return LooseContentDir();
}

} // namespace platform

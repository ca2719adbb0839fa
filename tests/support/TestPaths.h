#pragma once
// The folders the tests know: the checkout (for tests over the designer files as written) and the build's
// content folder, which the test program uses as the game's content folder.
#include <filesystem>

namespace emberfalltest {

// The root of the checkout the tests were built from.
const std::filesystem::path& SourceDir();
// The content folder the build packed.
const std::filesystem::path& BuildContentDir();

} // namespace emberfalltest

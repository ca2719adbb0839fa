#include "support/TestPaths.h"

#include "platform/util/ContentPaths.h"

// The only test file compiled with the folders, so the other test objects stay checkout-neutral.
namespace emberfalltest {

const std::filesystem::path& SourceDir() {
    static const std::filesystem::path dir = EMBERFALL_TEST_SOURCE_DIR;
    return dir;
}

const std::filesystem::path& BuildContentDir() {
    static const std::filesystem::path dir = EMBERFALL_TEST_BUILD_CONTENT_DIR;
    return dir;
}

namespace {
// The test program lives in a folder of its own: it is told where the content is before any test runs.
const bool kContentSet = [] {
    platform::SetContentDir(BuildContentDir().string());
    return true;
}();
} // namespace

} // namespace emberfalltest

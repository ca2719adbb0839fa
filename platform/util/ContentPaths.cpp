#include "platform/util/ContentPaths.h"

// The only file compiled with the content folders: every other object file stays the same whichever checkout
// or build folder it is built in.
namespace platform {

const std::string& SourceContentDir() {
    static const std::string dir = EMBERFALL_CONTENT_DIR;
    return dir;
}

const std::string& BuildContentDir() {
    static const std::string dir = EMBERFALL_BUILD_CONTENT_DIR;
    return dir;
}

} // namespace platform

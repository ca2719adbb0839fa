// Emberfall: parses the runner's options and starts the game.
#include <cstdio>

#include "GameRegistration.h"
#include "platform/app/EngineRegistration.h"
#include "platform/app/Runner.h"
#ifdef EMBERFALL_DEVELOPER_TOOLS
#include "meta/developer/DeveloperTools.h"
#endif

int main(int argc, char** argv) {
    std::string error;
    // A bad command line leaves options empty and the reason in error; exit code 2 sets that case
    // apart from the 0 of help and version.
    auto options = platform::RunnerOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "emberfall: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(platform::RunnerOptions::HelpText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("Emberfall %s\n", EMBERFALL_VERSION);
        return 0;
    }
    // Registration runs engine first, then game, then the developer tools where they are built in;
    // BootGame comes last so that it starts with those components registered.
    return platform::Runner::Run(*options, [](const platform::RunnerOptions& o) {
        platform::RegisterEngineComponents();
        RegisterGameComponents();
#ifdef EMBERFALL_DEVELOPER_TOOLS
        RegisterDeveloperTools();
#endif
        BootGame(o);
    });
}

// Feeds arbitrary command lines to the runner's option parser (one argument a line): a bad option is a
// message, never a crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/RunnerOptions.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"emberfall"};
    for (size_t start = 0; start <= text.size() && args.size() < 64;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::string error;
    (void)RunnerOptions::Parse(int(argv.size()), argv.data(), error);
    return 0;
}

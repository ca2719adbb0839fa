// Feeds arbitrary bytes to the timeline reader: a bad timeline logs and reads as none, never crashes.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "platform/log/Log.h"
#include "platform/timeline/TimelineAsset.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::QuietText(data, size);
    (void)TimelineAsset::FromText(text, "fuzz.json");
    Log::ResetForTests();
    return 0;
}

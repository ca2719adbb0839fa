// Feeds arbitrary bytes to the input script reader and plays every scripted frame: a bad line is logged
// and skipped, never a crash.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::QuietText(data, size);
    ScriptedInput script;
    script.SetTouchAsFinger(size % 2 == 1);
    script.Parse(text, "fuzz.txt");
    // The frames that carry events (a script may name frames far apart).
    for (const auto& e : script.Events())
        script.EventsForFrame(e.frame);
    Input::ResetForTests();
    Log::ResetForTests();
    return 0;
}

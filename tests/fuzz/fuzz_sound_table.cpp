// Feeds arbitrary bytes to the sound configuration: the engine's clip table and the game's replay
// intervals read the same file. A bad file logs and keeps what was there, never crashes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "core/SoundConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        Log::SetConsole(false);
        return "/tmp/emberfall-fuzz-sound-" + std::to_string(getpid()) + ".json";
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    if (AudioClip::LoadTable(file))
        for (const std::string& name : AudioClip::TableNames())
            (void)AudioClip::IsRegistered(name);
    AudioClip::ClearTable();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded())
        (void)SoundConfig::Parse(doc, "fuzz.json");
    Log::ResetForTests();
    return 0;
}

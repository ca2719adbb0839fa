// Feeds arbitrary bytes to the packed content format both ways. The bytes become a content folder (a level,
// a preload list, a template) that the content tool's packer packs, scrambles and catalogues; what it packs
// must read back through the catalogue, the level key and the bundle reader byte for byte. The bytes also
// become a list of named entries built into a bundle that must read back whole, and refuse to read once any
// byte of it changes under its checksum.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/EncryptedBundleProvider.h"
#include "core/EncryptedBundleUtils.h"
#include "fuzz/FuzzInput.h"
#include "platform/asset/Bundle.h"
#include "platform/asset/Catalogue.h"
#include "platform/asset/ContentPacker.h"
#include "platform/log/Log.h"

namespace fs = std::filesystem;
using platform::Bundle;

namespace {

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

const fs::path& Work() {
    static const fs::path dir =
        fs::temp_directory_path() / ("emberfall-fuzz-bundle-" + std::to_string(::getpid()));
    return dir;
}

// The packer over a content folder made of the bytes, and the game's way back to the level's text.
void PackAndRead(FuzzedDataProvider& in) {
    const std::string level = in.ConsumeRandomLengthString(4096);
    const std::string preload = in.ConsumeBool() ? in.ConsumeRandomLengthString(256) : std::string();
    const std::string templ = in.ConsumeRandomLengthString(512);
    fs::remove_all(Work());
    const fs::path content = Work() / "content", out = Work() / "out";
    WriteText(content / "levels" / "level-fuzz.json", level);
    WriteText(content / "templates" / "object-fuzz.json", templ);
    if (!preload.empty())
        WriteText(content / "preload.json", preload);

    static const std::string key = EncryptedBundleUtils::KeyFor("com.emberfall.fuzz");
    platform::ContentPackOptions options;
    options.contentDir = content;
    options.outDir = out;
    options.levelProvider = EncryptedBundleProvider::NAME;
    options.scramble = [](std::vector<std::uint8_t>& bytes) { EncryptedBundleUtils::DecryptXOR(bytes, key); };
    const platform::ContentPackResult packed = platform::PackContent(options);
    if (!packed.ok)
        return;

    std::ifstream catalogueFile(out / "catalogue.json");
    const std::string text{std::istreambuf_iterator<char>(catalogueFile), std::istreambuf_iterator<char>()};
    std::string error;
    const auto catalogue = platform::Catalogue::Parse(text, error);
    if (!catalogue)
        __builtin_trap(); // the packer wrote a catalogue its reader refuses
    const platform::CatalogueAsset* asset = catalogue->FindAsset("level-fuzz");
    const platform::CatalogueBundle* bundleInfo = asset ? catalogue->FindBundle(asset->bundle) : nullptr;
    if (!bundleInfo || !bundleInfo->options)
        __builtin_trap();
    std::vector<std::uint8_t> bytes = ReadBytes(out / bundleInfo->file);
    EncryptedBundleUtils::DecryptXOR(bytes, key);
    const auto bundle = Bundle::FromMemory(std::move(bytes), bundleInfo->options->crc, "fuzz");
    const auto entry = bundle ? bundle->Find(asset->entry) : std::nullopt;
    if (!entry || std::string(entry->begin(), entry->end()) != level)
        __builtin_trap(); // the level does not read back as it was written
}

// Named entries built into a bundle, read back, and read again with one byte changed.
void BuildAndRead(FuzzedDataProvider& in) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    std::set<std::string> names;
    const int count = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < count; ++i) {
        std::string name = in.ConsumeRandomLengthString(32);
        std::vector<std::uint8_t> data = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 512));
        if (!name.empty() && names.insert(name).second)
            entries.emplace_back(std::move(name), std::move(data));
    }
    std::vector<std::uint8_t> built = Bundle::Build(entries);
    const std::uint32_t crc = Bundle::Checksum(built);
    const auto bundle = Bundle::FromMemory(built, crc, "fuzz-built");
    if (!bundle || bundle->EntryNames().size() != entries.size())
        __builtin_trap();
    for (const auto& [name, data] : entries) {
        const auto found = bundle->Find(name);
        if (!found || !std::equal(found->begin(), found->end(), data.begin(), data.end()))
            __builtin_trap();
    }
    if (built.empty())
        return;
    const size_t at = in.ConsumeIntegralInRange<size_t>(0, built.size() - 1);
    built[at] ^= std::uint8_t(in.ConsumeIntegralInRange(1, 255));
    if (Bundle::FromMemory(built, crc, "fuzz-changed"))
        __builtin_trap(); // a changed byte passed the checksum
    if (auto loose = Bundle::FromMemory(std::move(built), 0, "fuzz-unchecked"))
        for (const std::string& name : loose->EntryNames())
            (void)loose->Find(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::QuietText(data, size);
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        PackAndRead(in);
    else
        BuildAndRead(in);
    // The refusals' log lines would pile up from input to input.
    platform::Log::ResetForTests();
    return 0;
}

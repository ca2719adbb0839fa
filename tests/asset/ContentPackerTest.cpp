/*
 * Packs content folders written by the tests and checks the output with the same Catalogue and
 * Bundle code that reads it at run time. PackContent copies ordinary files under loose/, puts a
 * level into a bundle of its own, and writes catalogue.json, which maps addresses to them. The
 * first test follows files of several folders and one scrambled level through to their bytes. The
 * second feeds in bad content and expects one precise error and no catalogue.
 */
#include "platform/asset/ContentPacker.h"
#include "platform/asset/Bundle.h"
#include "support/AssetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// The address is the file name without folders or extension, and the type follows from the top
// folder: templates/monsters/rock-worm.json becomes "rock-worm" of type "template". Deeper folders
// affect neither.
TEST(ContentPackerTest, CataloguesEveryFileByAddressWithTheTypeOfItsFolder) {
    assettest::TempDir content, out;
    struct Case {
        const char* path;
        const char* address;
        const char* type;
    } cases[] = {
        {"config/game-config.json", "game-config", "json"},
        {"remote/remote-defaults.json", "remote-defaults", "json"},
        {"skeletons/hero-skeleton.json", "hero-skeleton", "json"},
        {"animators/hero-animator.json", "hero-animator", "json"},
        {"timelines/intro-cutscene.json", "intro-cutscene", "json"},
        {"templates/monsters/rock-worm.json", "rock-worm", "template"},
        {"ui/popup-win.json", "popup-win", "template"},
        {"scenes/game-scene.json", "game-scene", "scene"},
        {"fonts/readme.txt", "readme", "bytes"},
    };
    // Each file holds its own path, so a copy that ended up under the wrong address shows in the
    // comparison below.
    for (const auto& c : cases)
        assettest::WriteText(content / c.path, R"({"from": ")" + std::string(c.path) + "\"}");
    const std::string level = R"({"name": "level-2-1", "children": []})";
    assettest::WriteText(content / "levels/world-2/level-2-1.json", level);
    assettest::WriteText(content / "preload.json", R"(["game-config", "level-2-1"])");
    // Would fail the whole pack as malformed JSON if the packer looked into folders that start
    // with a dot.
    assettest::WriteText(content / ".hidden/skip.json", "not even JSON");
    assettest::WriteText(out / "bundles/stale.bundle", "left from an earlier build");

    ContentPackOptions options;
    options.contentDir = content.Path();
    options.outDir = out.Path();
    // Nothing registers a provider of this name here; the packer records it in the catalogue
    // without needing it to exist.
    options.levelProvider = "SomeProvider";
    options.levelOptions.timeout = 7;
    options.levelOptions.retryCount = 3;
    // Flipping all bits undoes itself when applied twice, which lets the test unscramble the file
    // with the same loop further down.
    options.scramble = [](std::vector<std::uint8_t>& bytes) {
        for (auto& b : bytes)
            b ^= 0xFF;
    };
    const auto result = PackContent(options);
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());

    // What was written is what the runtime reads.
    std::string error;
    auto catalogue = Catalogue::Parse(
        [&] {
            auto b = assettest::ReadBytes(out / "catalogue.json");
            return std::string(b.begin(), b.end());
        }(),
        error);
    ASSERT_TRUE(catalogue) << error;
    // The nine loose files and the level make ten; preload.json and the hidden file must not be
    // counted as assets.
    EXPECT_EQ(catalogue->assets.size(), std::size(cases) + 1);
    for (const auto& c : cases) {
        const CatalogueAsset* asset = catalogue->FindAsset(c.address);
        ASSERT_TRUE(asset) << c.address;
        EXPECT_EQ(asset->type, c.type) << c.address;
        EXPECT_EQ(asset->file, std::string("loose/") + c.path);
        // The public function has to give the same type for the source path as the packer wrote
        // into the catalogue.
        EXPECT_EQ(ContentTypeFor(c.path), c.type);
        auto copied = assettest::ReadBytes(out / asset->file);
        EXPECT_EQ(std::string(copied.begin(), copied.end()), R"({"from": ")" + std::string(c.path) + "\"}");
    }

    const CatalogueAsset* levelAsset = catalogue->FindAsset("level-2-1");
    ASSERT_TRUE(levelAsset);
    EXPECT_EQ(levelAsset->type, "template");
    // Address, bundle and entry share one name, as a level bundle holds just that level.
    EXPECT_EQ(levelAsset->bundle, "level-2-1");
    EXPECT_EQ(levelAsset->entry, "level-2-1");
    const CatalogueBundle* bundle = catalogue->FindBundle("level-2-1");
    ASSERT_TRUE(bundle && bundle->options);
    EXPECT_EQ(bundle->file, "bundles/level-2-1.bundle");
    EXPECT_EQ(bundle->provider, "SomeProvider");
    EXPECT_EQ(bundle->options->timeout, 7);
    EXPECT_EQ(bundle->options->retryCount, 3);

    // The file is scrambled; the crc is that of the unscrambled bytes, which hold the level verbatim.
    auto bytes = assettest::ReadBytes(out / bundle->file);
    // Scrambling changes the header as well, so the bytes are refused even with the file checksum
    // left unchecked.
    EXPECT_FALSE(Bundle::FromMemory(bytes, 0, "scrambled"));
    for (auto& b : bytes)
        b ^= 0xFF;
    // The size is that of the file on disk; this scramble keeps the length, so it equals the
    // unscrambled size too.
    EXPECT_EQ(bundle->options->size, std::int64_t(bytes.size()));
    auto loaded = Bundle::FromMemory(bytes, bundle->options->crc, "unscrambled");
    ASSERT_TRUE(loaded);
    auto entry = loaded->Find("level-2-1");
    ASSERT_TRUE(entry);
    EXPECT_EQ(std::string(entry->begin(), entry->end()), level);

    // The preload list keeps its order from preload.json.
    EXPECT_EQ(catalogue->preload, (std::vector<std::string>{"game-config", "level-2-1"}));
    EXPECT_FALSE(std::filesystem::exists(out / "bundles/stale.bundle")) << "earlier output is replaced";
}

// Folders are not part of an address, so files of the same name in two folders collide, even if
// one is a level and the other a template.
TEST(ContentPackerTest, BadContentIsAnErrorNamingTheFilesAndWritesNothing) {
    struct Case {
        const char* name;
        // The two number cases differ: 1e39 parses as a double but is beyond the float limit of
        // about 3.4e38, so the error can point to /children/0/transform/pos/1. 1e400 is too large
        // even for a double, whose limit is about 1.8e308, and is reported for the file.
        std::vector<std::pair<const char*, const char*>> files;
        const char* error;
    } cases[] = {
        {"duplicate address",
         {{"config/popup-win.json", "{}"}, {"ui/popup-win.json", "{}"}},
         "duplicate address 'popup-win': 'config/popup-win.json' and 'ui/popup-win.json'"},
        {"level and template with one address",
         {{"levels/level-1-0.json", "{}"}, {"templates/level-1-0.json", "{}"}},
         "duplicate address 'level-1-0': 'levels/level-1-0.json' and 'templates/level-1-0.json'"},
        {"malformed JSON", {{"config/game-config.json", "{\"lives\": }"}}, "'config/game-config.json': "},
        {"position beyond float range",
         {{"levels/level-1-0.json", R"({"children": [{"transform": {"pos": [0, 1e39, 0]}}]})"}},
         "'levels/level-1-0.json': /children/0/transform/pos/1: a number that is not finite"},
        {"number too large for a double",
         {{"config/game-config.json", R"({"lives": 1e400})"}},
         "'config/game-config.json': "},
        {"preload of an unknown address",
         {{"config/a.json", "{}"}, {"preload.json", "[\"b\"]"}},
         "preload.json: unknown address 'b'"},
    };
    for (const auto& c : cases) {
        assettest::TempDir content, out;
        for (const auto& [path, text] : c.files)
            assettest::WriteText(content / path, text);
        ContentPackOptions options;
        options.contentDir = content.Path();
        options.outDir = out.Path();
        const auto result = PackContent(options);
        EXPECT_FALSE(result.ok) << c.name;
        // One mistake gives exactly one error, without follow-up messages. The assertion is fatal
        // because the next line reads the first element.
        ASSERT_EQ(result.errors.size(), 1u) << c.name;
        EXPECT_NE(result.errors[0].find(c.error), std::string::npos) << c.name << ": " << result.errors[0];
        // The catalogue is what the runtime starts from, so its absence means that a failed pack
        // cannot be loaded by accident.
        EXPECT_FALSE(std::filesystem::exists(out / "catalogue.json")) << c.name;
    }
}

} // namespace

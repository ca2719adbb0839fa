/*
 * Builds the whole output in memory first and touches the output folder only when no error was
 * recorded. Each file under the content folder is read, checked and keyed by its address; the
 * address map is then turned into catalogue entries, each paired with the bytes to write. Errors
 * are collected instead of stopping at the first, so one run can report many broken files. The
 * catalogue goes to disk last, after the files it names.
 */
#include "platform/asset/ContentPacker.h"

#include "platform/asset/Bundle.h"

#include <nlohmann/json.hpp>

#include "platform/util/JsonNumbers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* LEVELS_FOLDER = "levels";
constexpr const char* PRELOAD_FILE = "preload.json";
constexpr const char* LEVEL_TYPE = "template";

// The relative path is kept beside the bytes because the address is only a stem: the type, the
// loose output path and the duplicate message all need the folders.
struct Source {
    fs::path relative;
    std::vector<std::uint8_t> bytes;
};

// False when the file cannot be opened. An empty file counts as read and leaves `out` empty.
bool ReadAll(const fs::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAll(const fs::path& path, const void* data, std::size_t size, std::vector<std::string>& errors) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.close();
    // Checked after close, because buffered bytes may reach the disk only then. A folder that
    // could not be created shows up here too, as the file then fails to open.
    if (!out) {
        errors.push_back("cannot write '" + path.string() + "'");
        return false;
    }
    return true;
}

// Looks at every component, so "levels/.old/a.json" is hidden although its file name is not.
bool IsHidden(const fs::path& relative) {
    return std::any_of(relative.begin(), relative.end(),
                       [](const fs::path& part) { return !part.empty() && part.string().front() == '.'; });
}

} // namespace

std::string ContentTypeFor(const fs::path& relative) {
    static const std::map<std::string, std::string> TYPES = {
        {"config", "json"},    {"remote", "json"},    {"skeletons", "json"},
        {"animators", "json"}, {"timelines", "json"}, {"templates", "template"},
        {"ui", "template"},    {"scenes", "scene"},   {LEVELS_FOLDER, LEVEL_TYPE},
    };
    // Only the first component decides: "ui/menu/main.json" gives "template" and "config/a.txt"
    // gives "json" whatever its extension. The path must not be empty, since its first component
    // is dereferenced.
    auto it = TYPES.find(relative.begin()->string());
    return it == TYPES.end() ? "bytes" : it->second;
}

ContentPackResult PackContent(const ContentPackOptions& options) {
    ContentPackResult result;
    auto& errors = result.errors;
    std::error_code ec;
    if (!fs::is_directory(options.contentDir, ec)) {
        errors.push_back("no content folder '" + options.contentDir.string() + "'");
        return result;
    }

    // Gather the files in a stable order, so the output does not depend on the file system's listing.
    std::vector<fs::path> files;
    // The error_code forms end the loop on a listing failure instead of throwing. Files found
    // before it are still checked below, so their errors are reported in the same run.
    for (auto it = fs::recursive_directory_iterator(options.contentDir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), options.contentDir));
    }
    if (ec)
        errors.push_back("cannot list '" + options.contentDir.string() + "': " + ec.message());
    std::sort(files.begin(), files.end());

    std::map<std::string, Source> sources; // address -> file
    std::vector<std::uint8_t> preloadBytes;
    bool hasPreload = false;
    for (const auto& relative : files) {
        if (IsHidden(relative))
            continue;
        const bool topLevel = std::distance(relative.begin(), relative.end()) == 1;
        Source source{relative, {}};
        if (!ReadAll(options.contentDir / relative, source.bytes)) {
            errors.push_back("cannot read '" + relative.generic_string() + "'");
            continue;
        }
        // Runs before the top-level test, so a stray "notes.json" at the top must parse as well,
        // though it is not packed. The parsed value is used only for checking; the original bytes
        // are what ships.
        if (relative.extension() == ".json") {
            try {
                auto parsed = nlohmann::json::parse(source.bytes.begin(), source.bytes.end());
                // Shipped data never carries a number the game cannot hold; it fails here, not in play.
                if (auto bad = FindUnsafeNumber(parsed)) {
                    errors.push_back("'" + relative.generic_string() + "': " + *bad +
                                     ": a number that is not finite or is beyond float range");
                    continue;
                }
            } catch (const nlohmann::json::exception& e) {
                errors.push_back("'" + relative.generic_string() + "': " + e.what());
                continue;
            }
        }
        if (topLevel) {
            if (relative == PRELOAD_FILE) {
                preloadBytes = std::move(source.bytes);
                hasPreload = true;
            }
            continue;
        }
        // Folders do not count and only the last extension goes: "ui/menu.v2.json" has the address
        // "menu.v2", while "config/hero.json" and "ui/hero.json" collide on "hero".
        const std::string address = relative.stem().string();
        auto [existing, added] = sources.emplace(address, std::move(source));
        if (!added) {
            // The second path comes from `relative`, not `source`, because emplace may have moved
            // `source` away even when it added nothing.
            errors.push_back("duplicate address '" + address + "': '" +
                             existing->second.relative.generic_string() + "' and '" +
                             relative.generic_string() + "'");
        }
    }

    Catalogue& catalogue = result.catalogue;
    struct Output {
        fs::path path;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Output> outputs;
    for (auto& [address, source] : sources) {
        const std::string type = ContentTypeFor(source.relative);
        if (*source.relative.begin() == LEVELS_FOLDER) {
            std::vector<std::uint8_t> bundle = Bundle::Build({{address, source.bytes}});
            BundleOptions bundleOptions = options.levelOptions;
            // Checksum and size must be taken before `scramble`, which changes the buffer in
            // place; taken later they would describe the scrambled bytes.
            bundleOptions.crc = Bundle::Checksum(bundle);
            bundleOptions.size = std::int64_t(bundle.size());
            bundleOptions.bundleName = address;
            if (options.scramble)
                options.scramble(bundle);
            // Subfolders of levels are flattened: "levels/world1/a.json" becomes
            // "bundles/a.bundle". Names cannot clash, because addresses are unique in the map.
            const std::string file = "bundles/" + address + ".bundle";
            catalogue.bundles[address] = {file, options.levelProvider, bundleOptions};
            catalogue.assets[address] = {type, {}, address, address};
            outputs.push_back({options.outDir / file, std::move(bundle)});
        } else {
            // generic_string gives forward slashes on every platform, so the catalogue text does
            // not vary with the build machine.
            const std::string file = "loose/" + source.relative.generic_string();
            catalogue.assets[address] = {type, file, {}, {}};
            outputs.push_back({options.outDir / file, std::move(source.bytes)});
        }
    }

    // Needs the filled catalogue, as each address is looked up in it. The order of the list is
    // kept, and an unknown address is recorded without ending the loop, so all of them are
    // reported.
    if (hasPreload) {
        try {
            auto list = nlohmann::json::parse(preloadBytes.begin(), preloadBytes.end());
            if (!list.is_array())
                throw std::runtime_error("not a list of addresses");
            for (const auto& item : list) {
                if (!item.is_string())
                    throw std::runtime_error("not a list of addresses");
                const std::string address = item.get<std::string>();
                if (!catalogue.FindAsset(address)) {
                    errors.push_back(std::string(PRELOAD_FILE) + ": unknown address '" + address + "'");
                    continue;
                }
                catalogue.preload.push_back(address);
            }
        } catch (const std::exception& e) {
            errors.push_back(std::string(PRELOAD_FILE) + ": " + e.what());
        }
    }
    // Nothing on disk has changed up to here, so content with errors leaves the previous output as
    // it was.
    if (!errors.empty())
        return result;

    // Replace the previous output whole, so removed content does not linger.
    for (const char* folder : {"bundles", "loose"})
        fs::remove_all(options.outDir / folder, ec);
    for (const auto& output : outputs)
        if (!WriteAll(output.path, output.bytes.data(), output.bytes.size(), errors))
            return result;
    const std::string text = catalogue.ToJsonText();
    const fs::path catalogueFile = options.outDir / "catalogue.json";
    // Written beside the final file and then renamed over it, so a write that breaks off midway
    // does not leave a half-written catalogue.json.
    const fs::path partial = options.outDir / "catalogue.json.partial";
    if (!WriteAll(partial, text.data(), text.size(), errors))
        return result;
    fs::rename(partial, catalogueFile, ec);
    if (ec) {
        errors.push_back("cannot write '" + catalogueFile.string() + "': " + ec.message());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace platform

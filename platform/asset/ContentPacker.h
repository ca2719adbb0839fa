#pragma once
// Builds the shipped content: reads the content folder and writes the catalogue, one bundle per level and
// the loose files beside it. Used by the content tool at build time (and by tests, on temporary folders).
//
// Rules kept:
// - An address is the file name without extension; two files with one address are an error naming both.
// - levels/<name>.json becomes bundles/<name>.bundle holding the entry "<name>" (type "template"), with the
//   CRC-32 of the unscrambled bundle in its options; `scramble` is applied to the written bytes.
// - Other files are copied to loose/<path> with a type chosen by their top folder: config, remote, skeletons,
//   animators, timelines -> "json"; templates, ui -> "template"; scenes -> "scene"; any other -> "bytes".
// - Every .json file must parse. An optional preload.json at the top holds the preload list (addresses).
// - Hidden files and other files at the top are not content.
#include "platform/asset/Catalogue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ContentPackOptions {
    std::filesystem::path contentDir;
    std::filesystem::path outDir;
    std::string levelProvider;  // the provider the catalogue names for level bundles
    BundleOptions levelOptions; // timeout and retries for level bundles (crc and size are filled in)
    std::function<void(std::vector<std::uint8_t>&)>
        scramble; // applied to each bundle file; none = stored plain
};

struct ContentPackResult {
    bool ok = false;
    std::vector<std::string> errors;
    Catalogue catalogue;
};

// The catalogue type for a file whose path relative to the content folder is `relative`.
std::string ContentTypeFor(const std::filesystem::path& relative);

// Packs the content. On errors writes nothing and lists every error.
ContentPackResult PackContent(const ContentPackOptions& options);

} // namespace platform

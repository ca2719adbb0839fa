#pragma once
// The content catalogue written by the content packer: where every address lives and how to load it.
//
// catalogue.json:
//   {
//     "version": 1,
//     "assets": {
//       "<address>": {"type": "json", "file": "loose/config/<address>.json"},         // a loose file
//       "<address>": {"type": "template", "bundle": "<bundle>", "entry": "<entry>"}  // a bundle entry
//     },
//     "bundles": {
//       "<bundle>": {"file": "bundles/<bundle>.bundle", "provider": "<provider name>",
//                    "options": {"timeout": 10, "retryCount": 2, "crc": 123, "size": 456}}
//     },
//     "preload": ["<address>", ...]
//   }
// File paths are relative to the catalogue's folder and never leave it. A bundle without "options" has no
// request options (its provider then refuses the location).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How a bundle is requested.
struct BundleOptions {
    double timeout =
        0.0; // seconds of unscaled time without byte progress before a request is aborted; 0 = none
    int retryCount = 0;     // retries after a failed request
    std::uint32_t crc = 0;  // CRC-32 of the unscrambled bundle file; 0 = unchecked
    std::int64_t size = 0;  // bytes of the bundle file
    std::string hash;       // version hash; empty = unversioned
    std::string bundleName; // the bundle's name for version bookkeeping (the catalogue key unless given)
    bool useWebRequestForLocalBundles = true;
    bool clearOtherCachedVersionsWhenLoaded = false;
};

struct CatalogueAsset {
    std::string type;   // loader name: "json", "text", "bytes", "template", "scene", ...
    std::string file;   // loose file, relative to the catalogue folder; empty for bundle entries
    std::string bundle; // bundle name; empty for loose files
    std::string entry;  // entry inside the bundle
    bool InBundle() const { return !bundle.empty(); }
};

struct CatalogueBundle {
    std::string file;
    std::string provider;
    std::optional<BundleOptions> options;
};

struct Catalogue {
    static constexpr int VERSION = 1;

    std::map<std::string, CatalogueAsset, std::less<>> assets;
    std::map<std::string, CatalogueBundle, std::less<>> bundles;
    std::vector<std::string> preload;

    // Parses and validates catalogue text. On failure returns none and sets `error` to the place and the
    // reason ("assets.level-1-0.bundle: unknown bundle 'x'"). Never throws.
    static std::optional<Catalogue> Parse(std::string_view text, std::string& error);
    std::string ToJsonText() const;

    const CatalogueAsset* FindAsset(std::string_view address) const;
    const CatalogueBundle* FindBundle(std::string_view name) const;
};

} // namespace platform

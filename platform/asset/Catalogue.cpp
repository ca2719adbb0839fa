/*
 * Turns catalogue JSON into checked maps and back into text. Parse lets a Reader fill a local
 * Catalogue and returns it only if every check passed, so callers never see a partly filled one.
 * Sections are read in order of dependency: bundles, then the assets that refer to them, then the
 * preload list that refers to assets. ToJsonText leaves out some option values that reading would
 * restore by default.
 */
#include "platform/asset/Catalogue.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>

namespace platform {
namespace {

using nlohmann::json;

// Throws nothing; each check returns false after writing the place and the reason into `error`.
struct Reader {
    // Refers to the string the caller passed to Parse. The first failure ends the reading, so it
    // holds one message.
    std::string& error;

    // Returns false so that a check can record its error and leave in a single return statement.
    bool Fail(const std::string& place, const std::string& reason) {
        error = place + ": " + reason;
        return false;
    }
    // A missing optional key succeeds and leaves out unchanged, so the field keeps its default. A
    // required string must be present and not empty, while an optional one may be empty.
    bool String(const json& obj, const char* key, const std::string& place, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end())
            return !required || Fail(place, std::string("missing \"") + key + "\"");
        if (!it->is_string())
            return Fail(place + "." + key, "not a string");
        out = it->get<std::string>();
        if (required && out.empty())
            return Fail(place + "." + key, "empty");
        return true;
    }
    bool RelativePath(const std::string& place, const std::string& path) {
        if (path.empty())
            return Fail(place, "empty path");
        std::filesystem::path p(path);
        // Rejects any root, so on Windows a bare drive prefix such as "C:a" fails as well as "/a".
        if (p.has_root_path())
            return Fail(place, "'" + path + "' is not relative to the catalogue folder");
        // Compares whole path components: "a..b/c" passes, but "a/../b" fails even though it would
        // end up inside the folder.
        for (const auto& part : p)
            if (part == "..")
                return Fail(place, "'" + path + "' leaves the catalogue folder");
        return true;
    }
    // Absent keys leave the defaults of BundleOptions in place, and keys not looked up here are
    // ignored.
    bool Options(const json& obj, const std::string& place, BundleOptions& out) {
        if (!obj.is_object())
            return Fail(place, "not an object");
        if (auto it = obj.find("timeout"); it != obj.end()) {
            if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
                return Fail(place + ".timeout", "not a number of seconds >= 0");
            out.timeout = it->get<double>();
        }
        if (auto it = obj.find("retryCount"); it != obj.end()) {
            // The range is tested on the 64-bit value before narrowing. Otherwise 4294967297 could
            // shrink to 1 and be accepted.
            if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 100)
                return Fail(place + ".retryCount", "not a whole number from 0 to 100");
            out.retryCount = int(it->get<std::int64_t>());
        }
        if (auto it = obj.find("crc"); it != obj.end()) {
            // The parser stores non-negative integers as unsigned, so this turns away negative and
            // fractional numbers. 4294967295 is the largest value accepted.
            if (!it->is_number_unsigned() ||
                it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
                return Fail(place + ".crc", "not a 32-bit unsigned number");
            out.crc = std::uint32_t(it->get<std::uint64_t>());
        }
        if (auto it = obj.find("size"); it != obj.end()) {
            if (!it->is_number_integer() || it->get<std::int64_t>() < 0)
                return Fail(place + ".size", "not a byte count");
            out.size = it->get<std::int64_t>();
        }
        if (!String(obj, "hash", place, out.hash, false))
            return false;
        if (!String(obj, "bundleName", place, out.bundleName, false))
            return false;
        // Pairs each key with the field it sets, so both flags share one type check. A missing key
        // keeps its default, which is true for the first and false for the second.
        for (auto [key, field] :
             {std::pair{"useWebRequestForLocalBundles", &out.useWebRequestForLocalBundles},
              std::pair{"clearOtherCachedVersionsWhenLoaded", &out.clearOtherCachedVersionsWhenLoaded}}) {
            if (auto it = obj.find(key); it != obj.end()) {
                if (!it->is_boolean())
                    return Fail(place + "." + key, "not true or false");
                *field = it->get<bool>();
            }
        }
        return true;
    }

    bool Read(const json& root, Catalogue& out) {
        if (!root.is_object())
            return Fail("(root)", "not an object");
        auto version = root.find("version");
        // The number must be an integer in the JSON: 1 is accepted, but 1.0 and "1" are not.
        if (version == root.end() || !version->is_number_integer() ||
            version->get<std::int64_t>() != Catalogue::VERSION)
            return Fail("version", "expected " + std::to_string(Catalogue::VERSION));

        // This section may be missing. It has to be read before the assets, which look up their
        // bundle in out.
        if (auto bundles = root.find("bundles"); bundles != root.end()) {
            if (!bundles->is_object())
                return Fail("bundles", "not an object");
            for (const auto& [name, value] : bundles->items()) {
                const std::string place = "bundles." + name;
                if (name.empty())
                    return Fail("bundles", "empty bundle name");
                if (!value.is_object())
                    return Fail(place, "not an object");
                CatalogueBundle bundle;
                if (!String(value, "file", place, bundle.file, true) ||
                    !RelativePath(place + ".file", bundle.file))
                    return false;
                if (!String(value, "provider", place, bundle.provider, true))
                    return false;
                // Only a missing key means no options. An empty object gives options with default
                // values, and null is an error.
                if (auto options = value.find("options"); options != value.end()) {
                    BundleOptions o;
                    if (!Options(*options, place + ".options", o))
                        return false;
                    // Without a name of its own the bundle uses its catalogue key, so parsed
                    // options never have an empty bundleName.
                    if (o.bundleName.empty())
                        o.bundleName = name;
                    bundle.options = o;
                }
                out.bundles.emplace(name, std::move(bundle));
            }
        }

        auto assets = root.find("assets");
        if (assets == root.end() || !assets->is_object())
            return Fail("assets", "missing or not an object");
        for (const auto& [address, value] : assets->items()) {
            const std::string place = "assets." + address;
            if (address.empty())
                return Fail("assets", "empty address");
            if (!value.is_object())
                return Fail(place, "not an object");
            CatalogueAsset asset;
            if (!String(value, "type", place, asset.type, true))
                return false;
            if (!String(value, "file", place, asset.file, false))
                return false;
            if (!String(value, "bundle", place, asset.bundle, false))
                return false;
            // The two sides are equal when both strings are empty or both are set, and either case
            // is an error. An empty string counts as missing.
            if (asset.file.empty() == asset.bundle.empty())
                return Fail(place, "needs exactly one of \"file\" and \"bundle\"");
            if (!asset.file.empty() && !RelativePath(place + ".file", asset.file))
                return false;
            // The entry name is required only here; for a loose file an "entry" key is not read.
            // Whether the bundle really contains that entry is not checked.
            if (asset.InBundle()) {
                if (!out.FindBundle(asset.bundle))
                    return Fail(place + ".bundle", "unknown bundle '" + asset.bundle + "'");
                if (!String(value, "entry", place, asset.entry, true))
                    return false;
            }
            out.assets.emplace(address, std::move(asset));
        }

        if (auto preload = root.find("preload"); preload != root.end()) {
            if (!preload->is_array())
                return Fail("preload", "not a list");
            for (std::size_t i = 0; i < preload->size(); ++i) {
                const json& item = (*preload)[i];
                const std::string place = "preload[" + std::to_string(i) + "]";
                if (!item.is_string())
                    return Fail(place, "not a string");
                // Needs the complete asset map, which is why this section comes last. The list
                // keeps its order and any repeated addresses.
                if (!out.FindAsset(item.get<std::string>()))
                    return Fail(place, "unknown address '" + item.get<std::string>() + "'");
                out.preload.push_back(item.get<std::string>());
            }
        }
        return true;
    }
};

} // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view text, std::string& error) {
    // Malformed text makes json::parse throw, and the library's message, not a place in the
    // catalogue, becomes the error. On success the error string is left as it was.
    try {
        json root = json::parse(text);
        Catalogue catalogue;
        if (!Reader{error}.Read(root, catalogue))
            return std::nullopt;
        return catalogue;
    } catch (const json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// The maps and the default json object both keep their keys sorted, so equal catalogues give
// identical text whatever order they were filled in.
std::string Catalogue::ToJsonText() const {
    json root = json::object();
    root["version"] = VERSION;
    json& assetsJson = root["assets"] = json::object();
    for (const auto& [address, asset] : assets) {
        json a = {{"type", asset.type}};
        // Writes either the bundle and entry or the file, matching the rule that Read enforces.
        if (asset.InBundle()) {
            a["bundle"] = asset.bundle;
            a["entry"] = asset.entry;
        } else {
            a["file"] = asset.file;
        }
        assetsJson[address] = std::move(a);
    }
    json& bundlesJson = root["bundles"] = json::object();
    for (const auto& [name, bundle] : bundles) {
        json b = {{"file", bundle.file}, {"provider", bundle.provider}};
        // The key is left out when there are no options, because an empty object would be read
        // back as options with defaults.
        if (bundle.options) {
            const BundleOptions& o = *bundle.options;
            json options = {
                {"timeout", o.timeout}, {"retryCount", o.retryCount}, {"crc", o.crc}, {"size", o.size}};
            if (!o.hash.empty())
                options["hash"] = o.hash;
            // A name equal to the key is dropped, since Read fills it in again. For bundle "ui",
            // only a name other than "ui" is written.
            if (!o.bundleName.empty() && o.bundleName != name)
                options["bundleName"] = o.bundleName;
            // Each flag is written only when it differs from its default. If a default in
            // BundleOptions changes, the matching condition here must change too, or the value is
            // lost on the way through the file.
            if (!o.useWebRequestForLocalBundles)
                options["useWebRequestForLocalBundles"] = false;
            if (o.clearOtherCachedVersionsWhenLoaded)
                options["clearOtherCachedVersionsWhenLoaded"] = true;
            b["options"] = std::move(options);
        }
        bundlesJson[name] = std::move(b);
    }
    root["preload"] = preload;
    return root.dump(2) + "\n";
}

const CatalogueAsset* Catalogue::FindAsset(std::string_view address) const {
    // The map's std::less<> comparator allows the search by string_view without building a
    // std::string. The returned pointer refers into the map, so it lasts only as long as that
    // element and this Catalogue do.
    auto it = assets.find(address);
    return it == assets.end() ? nullptr : &it->second;
}

const CatalogueBundle* Catalogue::FindBundle(std::string_view name) const {
    auto it = bundles.find(name);
    return it == bundles.end() ? nullptr : &it->second;
}

} // namespace platform

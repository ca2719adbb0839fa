/*
 * Turns picture addresses into files, sizes and textures. Each lookup goes through Find, which
 * probes the disk the first time an address is asked for and keeps the answer, hit or miss, in one
 * process-wide cache. Get then hands an SVG to the renderer with a width from RasterWidth, while a
 * PNG is loaded at its own size. SetFolder and ResetForTests drop the entries, so a reference
 * obtained from PathOf must not be kept across them.
 */
#include "platform/render/ArtAssets.h"

#include "platform/log/Log.h"
#include "platform/util/ContentPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace platform {
namespace {

// Rasters are never wider than this (a full-screen sky at 4K stays sharp; larger is wasted memory).
constexpr int MAX_RASTER = 4096;
constexpr int MIN_RASTER = 4;
// Eight raster widths per doubling: at most 9% wider than asked.
constexpr float STEPS_PER_DOUBLING = 8;

// An empty path marks a remembered miss. The natural size is filled in for SVG files only; for a
// PNG it stays zero and Get asks the loaded texture instead.
struct Entry {
    std::string path;
    bool svg = false;
    PixelSize natural;
};

// The transparent comparator lets a string_view be looked up without building a string. Map nodes
// do not move, so references handed out by Find survive later insertions.
struct ArtCache {
    std::string folder = std::string(LooseContentDir()) + "/art";
    std::map<std::string, Entry, std::less<>> entries;
};

ArtCache& Cache() {
    static ArtCache c;
    return c;
}

// Misses are stored too, which keeps the warning to one per address; a file added afterwards is
// noticed only once the entries are cleared.
const Entry& Find(std::string_view address) {
    ArtCache& c = Cache();
    if (auto it = c.entries.find(address); it != c.entries.end())
        return it->second;
    Entry e;
    // An address is a relative path inside the art folder; one that climbs out of it or names a root
    // is not a picture of the game.
    const std::filesystem::path rel(address);
    // Any ".." part is refused, even in "a/../b", which would stay inside the folder.
    bool safe = !address.empty() && rel.is_relative() &&
                std::none_of(rel.begin(), rel.end(), [](const auto& part) { return part == ".."; });
    if (safe) {
        std::error_code ec;
        const auto base = std::filesystem::path(c.folder) / rel;
        for (const char* ext : {".svg", ".png"}) {
            // Appending keeps dots in the address: "a.b" becomes "a.b.svg", where replacing the
            // extension would give "a.svg".
            auto p = base;
            p += ext;
            if (std::filesystem::is_regular_file(p, ec)) {
                e.path = p.string();
                e.svg = std::string_view(ext) == ".svg";
                break;
            }
        }
    }
    if (e.path.empty())
        Log::Warn("render", "picture \"{0}\" not found at {1}.svg; drawn as its shape", address,
                  (std::filesystem::path(c.folder) / rel).string());
    else if (e.svg)
        e.natural = ArtAssets::SvgSize(e.path);
    return c.entries.emplace(std::string(address), std::move(e)).first->second;
}

} // namespace

PixelSize ArtAssets::SvgSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const auto open = head.find("<svg");
    if (open == std::string::npos)
        return {};
    // When the tag does not close within the bytes read, the count becomes huge and substr takes
    // the rest of the head.
    const std::string tag = head.substr(open, head.find('>', open) - open);
    // Built once: compiling a pattern costs more than reading the file's head.
    static const std::regex width(R"re(\swidth\s*=\s*"\s*([0-9.]+))re");
    static const std::regex height(R"re(\sheight\s*=\s*"\s*([0-9.]+))re");
    // A missing attribute counts as 0 and a unit after the digits is ignored: "120.5px" reads as
    // 120.5 and rounds to 121.
    auto number = [&tag](const std::regex& re) {
        std::smatch m;
        return std::regex_search(tag, m, re) ? std::atof(m[1].str().c_str()) : 0.0;
    };
    return {int(std::lround(number(width))), int(std::lround(number(height)))};
}

const std::string& ArtAssets::PathOf(std::string_view address) {
    static const std::string none;
    return address.empty() ? none : Find(address).path;
}

PixelSize ArtAssets::NaturalSize(std::string_view address) {
    return address.empty() ? PixelSize{} : Find(address).natural;
}

// Takes the width that satisfies both directions, then rounds up to the ladder. A 200x100 picture
// over 100x80 pixels needs max(100, 160) = 160; log2(160) * 8 is about 58.6, so step 59 gives
// 2^(59/8), rounded up to 166.
int ArtAssets::RasterWidth(PixelSize natural, Vec2 pixels) {
    const float w = std::abs(pixels.x), h = std::abs(pixels.y);
    float target = w;
    if (natural.width > 0 && natural.height > 0)
        target = std::max(w, h * float(natural.width) / float(natural.height));
    // Written as a negation so that a NaN target also ends here instead of reaching the cast to
    // int.
    if (!(target > MIN_RASTER))
        return MIN_RASTER;
    if (!(target < MAX_RASTER))
        return MAX_RASTER;
    // The small subtraction keeps rounding noise from pushing a target that lies exactly on a
    // step, such as 256, up to the next one.
    const float step = std::ceil(std::log2(target) * STEPS_PER_DOUBLING - 1e-4f);
    return std::clamp(int(std::ceil(std::exp2(step / STEPS_PER_DOUBLING))), MIN_RASTER, MAX_RASTER);
}

Picture ArtAssets::Get(Renderer& renderer, std::string_view address, Vec2 pixels) {
    if (address.empty())
        return {};
    const Entry& e = Find(address);
    if (e.path.empty())
        return {};
    if (!e.svg) {
        const TextureId t = renderer.LoadTexture(e.path);
        return {t, renderer.TextureSize(t)};
    }
    return {renderer.LoadPicture(e.path, RasterWidth(e.natural, pixels)), e.natural};
}

void ArtAssets::SetFolder(std::string folder) {
    // Paths and misses belong to the old folder, so they have to go with it.
    Cache().folder = std::move(folder);
    Cache().entries.clear();
}

const std::string& ArtAssets::Folder() {
    return Cache().folder;
}

void ArtAssets::ResetForTests() {
    Cache() = ArtCache{};
}

} // namespace platform

/*
 * Gives asset tests disposable folders, file access, bundle packing and control over loaders and
 * frames. Content written into a TempDir can go through Pack, and the async operations that load
 * it advance through PumpUntilDone. ScopedLoader changes the loader registry that all of Assets
 * shares, so its lifetime bounds the change.
 */
#include "support/AssetTestSupport.h"

#include "core/EncryptedBundleUtils.h"
#include "platform/asset/ContentPacker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <random>

namespace assettest {

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() / ("emberfall-assets-" + std::to_string(random()));
        // True only when this call made the folder; an existing one gives false and another name
        // is tried, so no two objects share a folder.
        if (std::filesystem::create_directories(candidate)) {
            m_path = candidate;
            return;
        }
    }
    ADD_FAILURE() << "no temporary folder";
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unlike WriteText, this does not create the parent folder, so it must already exist.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An operation that is already done returns 0. Reaching maxFrames does not tell success from
// giving up, so callers must check IsDone as well.
int PumpUntilDone(const std::shared_ptr<platform::AsyncOpBase>& op, int maxFrames, float dt) {
    int pumps = 0;
    while (!op->IsDone() && pumps < maxFrames) {
        platform::Assets::Pump(dt);
        ++pumps;
    }
    return pumps;
}

ScopedLoader::ScopedLoader(std::string type, platform::Assets::LoaderEntry entry)
    : m_type(std::move(type)), m_previous(platform::Assets::GetLoader(m_type)) {
    // The previous entry was saved in the initialiser list, before this replaces it. Scopes for
    // the same type must end in reverse order to restore it properly.
    platform::Assets::RegisterLoader(m_type, std::move(entry));
}

ScopedLoader::~ScopedLoader() {
    if (m_previous) {
        platform::Assets::RegisterLoader(m_type, *m_previous);
    } else {
        platform::Assets::UnregisterLoader(m_type);
    }
}

// The counter is held by reference and must outlive the loader's use. It rises before parsing, so
// failed loads count too.
platform::Assets::LoaderEntry CountingJsonLoader(int& calls) {
    return {[&calls](const std::string&, std::span<const std::uint8_t> bytes,
                     std::string& error) -> std::shared_ptr<void> {
                ++calls;
                // The last argument turns exceptions off; bad input yields a discarded value
                // instead.
                auto parsed = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
                if (parsed.is_discarded()) {
                    error = "not JSON";
                    return nullptr;
                }
                return std::make_shared<nlohmann::json>(std::move(parsed));
            },
            std::type_index(typeid(nlohmann::json))};
}

void Pack(const std::filesystem::path& contentDir, const std::filesystem::path& outDir,
          const std::string& levelProvider, const platform::BundleOptions& levelOptions,
          const std::optional<std::string>& scrambleForApplicationId) {
    platform::ContentPackOptions options;
    options.contentDir = contentDir;
    options.outDir = outDir;
    options.levelProvider = levelProvider;
    options.levelOptions = levelOptions;
    if (scrambleForApplicationId) {
        const std::string key = EncryptedBundleUtils::KeyFor(*scrambleForApplicationId);
        options.scramble = [key](std::vector<std::uint8_t>& bytes) {
            // Applying XOR with the same key twice restores the bytes, so the decrypting call also
            // does the scrambling.
            EncryptedBundleUtils::DecryptXOR(bytes, key);
        };
    }
    auto result = platform::PackContent(options);
    for (const auto& error : result.errors)
        ADD_FAILURE() << error;
    // This leaves only Pack; the caller continues unless it wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(result.ok);
}

} // namespace assettest

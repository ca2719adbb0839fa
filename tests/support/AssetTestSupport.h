#pragma once
// Helpers for asset tests: temporary content folders, pumping, scripted transports and loaders.
#include "platform/asset/Assets.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace assettest {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& relative) const { return m_path / relative; }

private:
    std::filesystem::path m_path;
};

void WriteText(const std::filesystem::path& path, const std::string& text);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Pumps (with `dt` seconds each) until the op is done, at most `maxFrames` times; returns the pumps made.
int PumpUntilDone(const std::shared_ptr<platform::AsyncOpBase>& op, int maxFrames = 50,
                  float dt = 1.0f / 60.0f);

// A transport whose every advance runs `step`.
class FunctionTransport : public platform::WebTransport {
public:
    explicit FunctionTransport(std::function<void(platform::WebRequest&)> step) : m_step(std::move(step)) {}
    void Advance(platform::WebRequest& request) override {
        ++advances;
        m_step(request);
    }
    int advances = 0;

private:
    std::function<void(platform::WebRequest&)> m_step;
};

// Registers a loader for the test and puts the previous one back afterwards.
class ScopedLoader {
public:
    ScopedLoader(std::string type, platform::Assets::LoaderEntry entry);
    ~ScopedLoader();
    ScopedLoader(const ScopedLoader&) = delete;
    ScopedLoader& operator=(const ScopedLoader&) = delete;

private:
    std::string m_type;
    std::optional<platform::Assets::LoaderEntry> m_previous;
};

// A "template" loader making nlohmann::json and counting its calls.
platform::Assets::LoaderEntry CountingJsonLoader(int& calls);

// Packs `contentDir` into `outDir` as the content tool does; `levelProvider` names the provider for level
// bundles, which are scrambled with the key of `scrambleForApplicationId` when given. Fails the test on
// pack errors.
void Pack(const std::filesystem::path& contentDir, const std::filesystem::path& outDir,
          const std::string& levelProvider, const platform::BundleOptions& levelOptions,
          const std::optional<std::string>& scrambleForApplicationId);

} // namespace assettest

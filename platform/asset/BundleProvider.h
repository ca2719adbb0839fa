#pragma once
// Bundle providers: the catalogue names one per bundle; the asset system hands it a ProvideHandle for the
// bundle's location, and the provider's resource reports the outcome on the handle and later gives the
// loaded bundle.
#include "platform/asset/Catalogue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace platform {

class Bundle;

// Where a bundle lives, as the catalogue says.
struct BundleLocation {
    std::string bundleName;               // the catalogue's bundle name
    std::string internalId;               // the bundle file's absolute path
    std::string provider;                 // the provider's registered name
    std::optional<BundleOptions> options; // none when the catalogue gives no request options
};

struct DownloadStatus {
    std::int64_t totalBytes = 0;
    std::int64_t downloadedBytes = 0;
    bool isDone = false;
};

// What a provider keeps for one loaded bundle.
class BundleResource {
public:
    virtual ~BundleResource() = default;
    // The loaded bundle, or null when none could be loaded.
    virtual std::shared_ptr<Bundle> GetAssetBundle() = 0;
    // Unloads the bundle together with the assets loaded from it.
    virtual void Unload() = 0;
};

// The shared state behind a ProvideHandle.
struct ProvideOperation {
    BundleLocation location;
    bool completed = false;
    bool succeeded = false;
    std::string error;
    std::shared_ptr<BundleResource> resource;
    std::function<float()> progress;
    std::function<DownloadStatus()> downloadStatus;
    std::function<bool()> waitForCompletion;
};

// The asset system's handle for one bundle request.
class ProvideHandle {
public:
    ProvideHandle() = default;
    explicit ProvideHandle(std::shared_ptr<ProvideOperation> operation) : m_operation(std::move(operation)) {}

    bool IsValid() const { return m_operation != nullptr; }
    const BundleLocation& Location() const { return m_operation->location; }
    // The location's path after address transformation (the platform applies none).
    const std::string& TransformedInternalId() const { return m_operation->location.internalId; }

    // Reports the outcome. Only the first report counts; the asset system acts on it in its next pump.
    void Complete(std::shared_ptr<BundleResource> resource, bool success, std::string error) {
        if (!m_operation || m_operation->completed)
            return;
        m_operation->completed = true;
        m_operation->succeeded = success;
        m_operation->error = std::move(error);
        m_operation->resource = std::move(resource);
    }
    bool IsCompleted() const { return m_operation && m_operation->completed; }

    void SetProgressCallback(std::function<float()> callback) { m_operation->progress = std::move(callback); }
    void SetDownloadProgressCallback(std::function<DownloadStatus()> callback) {
        m_operation->downloadStatus = std::move(callback);
    }
    // The handler a caller needing the bundle in the same frame runs; returns true once done.
    void SetWaitForCompletionCallback(std::function<bool()> callback) {
        m_operation->waitForCompletion = std::move(callback);
    }

    const std::shared_ptr<ProvideOperation>& Operation() const { return m_operation; }

private:
    std::shared_ptr<ProvideOperation> m_operation;
};

class BundleProvider {
public:
    virtual ~BundleProvider() = default;
    // Starts providing the bundle at the handle's location; the outcome goes to the handle.
    virtual void Provide(ProvideHandle handle) = 0;
};

// Bundle versions kept by this run, for providers that honour version hashes.
class BundleVersionCache {
public:
    static bool IsVersionCached(const std::string& bundleName, const std::string& hash);
    static void MarkCached(const std::string& bundleName, const std::string& hash);
    static void ClearCachedVersion(const std::string& bundleName, const std::string& hash);
    // Forgets every version of the bundle except `keepHash`.
    static void ClearOtherCachedVersions(const std::string& bundleName, const std::string& keepHash);
    static void ResetForTests();
};

// The provider for bundles stored as they are (not scrambled), registered as "BundleProvider": one request
// for the file through the request queue, the bundle read from memory with the options' checksum.
class PlainBundleProvider : public BundleProvider {
public:
    static constexpr const char* NAME = "BundleProvider";
    void Provide(ProvideHandle handle) override;
};

} // namespace platform

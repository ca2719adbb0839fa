#pragma once
// One scrambled bundle request: fetches the whole bundle with a web request, unscrambles it in place, loads
// it from memory and keeps it in a cache shared by all requests, so a bundle still loaded is not loaded
// twice.
#include "platform/asset/BundleProvider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Bundle;
class WebRequest;
class WebRequestQueueOperation;
} // namespace platform

class EncryptedBundleResource : public platform::BundleResource,
                                public std::enable_shared_from_this<EncryptedBundleResource> {
public:
    enum class LoadType { None = 0, Local = 1, Web = 2 };

    // Seconds a synchronous wait may block at most; a stalled request is aborted then.
    static constexpr double MAX_SYNC_WAIT_SECONDS = 5.0;

    ~EncryptedBundleResource() override;

    void Start(platform::ProvideHandle provideHandle);
    std::shared_ptr<platform::Bundle> GetAssetBundle() override;
    void Unload() override;

    // Unloads, with its assets, the first cached bundle whose file name without extension ends with
    // `levelName` ("level-" + the level's name), and forgets it. At most one per call.
    static void ClearLevelBundle(const std::string& levelName);

    // Progress callbacks given to the asset system's handle.
    float PercentComplete() const;
    platform::DownloadStatus GetDownloadStatus();
    // The synchronous wait (a caller needs the bundle in this frame): true once the outcome was reported.
    bool WaitForCompletionHandler();

    // Cached bundle addresses, in cache order.
    static std::vector<std::string> CachedAddresses();
    static void ResetForTests();

private:
    void BeginOperation();
    void GetLoadInfo(std::string& path, LoadType& loadType);
    void BeginWebRequestOperation(const std::shared_ptr<platform::WebRequest>& request);
    void Update(float unscaledDeltaTime);
    void WebRequestOperationCompleted();
    bool HasTimedOut() const;
    void StopUpdates();

    // Every bundle this provider loaded, by the address it was fetched from, in load order.
    static std::vector<std::pair<std::string, std::shared_ptr<platform::Bundle>>> m_bundlesCache;

    std::string m_bundleUrl;
    std::shared_ptr<platform::Bundle> m_AssetBundle;
    std::shared_ptr<std::vector<std::uint8_t>> m_downloadHandler;
    std::shared_ptr<platform::WebRequest> m_RequestOperation;
    std::shared_ptr<platform::WebRequestQueueOperation> m_WebRequestQueueOperation;
    platform::ProvideHandle m_ProvideHandle;
    std::optional<platform::BundleOptions> m_Options;
    bool m_WebRequestCompletedCallbackCalled = false;
    int m_Retries = 0;
    std::int64_t m_BytesToDownload = -1;
    std::int64_t m_DownloadedBytes = 0;
    bool m_Completed = false;
    std::string m_TransformedInternalId;
    std::uint64_t m_LastDownloadedByteCount = 0;
    float m_TimeoutTimer = 0.0f;
    int m_TimeoutOverFrames = 0;
    int m_updateId = -1; // the asset system's per-frame callback while a timeout is watched
};

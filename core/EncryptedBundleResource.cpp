/*
 * Loads a bundle through a queued web request and decodes its bytes only when the bundle is asked
 * for. Start installs the handle's callbacks and calls BeginOperation, which queues the request;
 * once started, it passes through BeginWebRequestOperation to WebRequestOperationCompleted, which
 * completes the handle or begins again. GetAssetBundle then decodes the kept bytes or reuses the
 * bundle that a list shared by all resources holds for the same URL. Silence on the line is timed
 * by the per-frame Update, or by WaitForCompletionHandler while a caller blocks.
 */
#include "core/EncryptedBundleResource.h"

#include "core/EncryptedBundleUtils.h"
#include "platform/asset/Assets.h"
#include "platform/asset/Bundle.h"
#include "platform/asset/WebRequest.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using platform::Assets;
using platform::Log;

namespace {

constexpr char TAG[] = "asset";
// A request is aborted after its timeout only when more than this many frames also passed without bytes.
constexpr int TIMEOUT_MIN_FRAMES = 5;

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// Pairs of request URL and loaded bundle, shared by all resources. GetAssetBundle keeps at most
// one entry per URL.
std::vector<std::pair<std::string, std::shared_ptr<platform::Bundle>>>
    EncryptedBundleResource::m_bundlesCache;

EncryptedBundleResource::~EncryptedBundleResource() = default;

// Puts every per-load field back to its initial state, so nothing from an earlier load leaks into
// this one. The retry count is reset here and not in BeginOperation, which retries also go
// through.
void EncryptedBundleResource::Start(platform::ProvideHandle provideHandle) {
    m_Retries = 0;
    m_AssetBundle.reset();
    m_downloadHandler.reset();
    m_RequestOperation.reset();
    m_Completed = false;
    m_WebRequestCompletedCallbackCalled = false;
    m_ProvideHandle = std::move(provideHandle);
    m_Options = m_ProvideHandle.Location().options;
    // -1 means the size has not been read from the options yet; GetDownloadStatus fills it in.
    m_BytesToDownload = -1;

    // The handle is a member of this resource, so callbacks holding a strong reference could keep
    // it alive for good. Once the resource is gone they report no progress, and the wait callback
    // answers true because nothing is left to wait for.
    std::weak_ptr<EncryptedBundleResource> weak = weak_from_this();
    m_ProvideHandle.SetProgressCallback([weak] {
        auto self = weak.lock();
        return self ? self->PercentComplete() : 0.0f;
    });
    m_ProvideHandle.SetDownloadProgressCallback([weak] {
        auto self = weak.lock();
        return self ? self->GetDownloadStatus() : platform::DownloadStatus{};
    });
    m_ProvideHandle.SetWaitForCompletionCallback([weak] {
        auto self = weak.lock();
        return self ? self->WaitForCompletionHandler() : true;
    });
    BeginOperation();
}

// Without options the load type is None and BeginOperation fails the load. In every other case the
// address is fetched by web request, local files included.
void EncryptedBundleResource::GetLoadInfo(std::string& path, LoadType& loadType) {
    if (!m_Options) {
        path = m_ProvideHandle.Location().internalId;
        loadType = LoadType::None;
        return;
    }
    // The member keeps the address as it was before the file rewrite below; it stands in for the
    // URL in errors when there is no request.
    path = m_TransformedInternalId = m_ProvideHandle.TransformedInternalId();
    const bool androidArchive =
        platform::Device::Platform() == platform::PlatformKind::Android && StartsWith(path, "jar:");
    const bool webAddress = path.find("://") != std::string::npos;
    if (!androidArchive && !webAddress && m_Options->useWebRequestForLocalBundles) {
        std::error_code ec;
        std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
        if (!full.empty() && full.front() == '/')
            full.erase(0, 1);
        path = "file:///" + full;
    }
    loadType = LoadType::Web;
}

// Runs for the first attempt and for each retry. It leaves m_Retries alone, since resetting it
// would make the retry limit unreachable.
void EncryptedBundleResource::BeginOperation() {
    m_DownloadedBytes = 0;
    std::string path;
    LoadType loadType = LoadType::None;
    GetLoadInfo(path, loadType);
    if (loadType != LoadType::Web) {
        m_ProvideHandle.Complete(shared_from_this(), false,
                                 platform::Format("Invalid path in AssetBundleProvider: '{0}'.", path));
        m_Completed = true;
        return;
    }
    // A restart disposes of the request it replaces.
    if (m_RequestOperation)
        m_RequestOperation->Dispose();
    m_RequestOperation.reset();
    // Reopens the guard in WebRequestOperationCompleted; otherwise the result of a retry would be
    // ignored.
    m_WebRequestCompletedCallbackCalled = false;

    auto request = std::make_shared<platform::WebRequest>(path);
    m_WebRequestQueueOperation = Assets::RequestQueue().Queue(request);
    // The queue may have started the request already, in which case it is taken over directly
    // instead of through the started callback.
    if (m_WebRequestQueueOperation->IsDone()) {
        BeginWebRequestOperation(m_WebRequestQueueOperation->Request());
    } else {
        // The strong reference keeps this resource alive while its request waits in the queue.
        auto self = shared_from_this();
        m_WebRequestQueueOperation->OnStarted([self](const std::shared_ptr<platform::WebRequest>& started) {
            self->BeginWebRequestOperation(started);
        });
    }
}

// The timeout counters start here and not at queueing, so time spent waiting in the queue does not
// count.
void EncryptedBundleResource::BeginWebRequestOperation(const std::shared_ptr<platform::WebRequest>& request) {
    m_TimeoutTimer = 0.0f;
    m_TimeoutOverFrames = 0;
    m_LastDownloadedByteCount = 0;
    m_RequestOperation = request;
    // A missing or already finished request goes straight to the completion step, which turns a
    // missing one into a connection error.
    if (!m_RequestOperation || m_RequestOperation->IsDone()) {
        WebRequestOperationCompleted();
        return;
    }
    if (m_Options && m_Options->timeout > 0) {
        auto self = shared_from_this();
        // Removes an earlier attempt's update callback before its id is overwritten.
        StopUpdates();
        m_updateId = Assets::AddUpdateCallback([self](float unscaledDt) { self->Update(unscaledDt); });
    }
    auto self = shared_from_this();
    m_RequestOperation->OnCompleted([self](platform::WebRequest&) { self->WebRequestOperationCompleted(); });
}

// Measures time without new bytes, not total time: any change in the byte count starts it again.
// With a timeout of 10 and frames of 4 seconds, the timer reaches 12 on the third silent frame,
// but the abort waits for the seventh, when the frame count of 6 exceeds TIMEOUT_MIN_FRAMES. One
// long hitch therefore does not end a download.
void EncryptedBundleResource::Update(float unscaledDeltaTime) {
    if (m_WebRequestQueueOperation && !m_WebRequestQueueOperation->IsDone())
        return;
    if (!m_RequestOperation || m_RequestOperation->IsDone())
        return;
    const std::uint64_t downloaded = m_RequestOperation->DownloadedBytes();
    if (downloaded != m_LastDownloadedByteCount) {
        m_TimeoutTimer = 0.0f;
        m_TimeoutOverFrames = 0;
        m_LastDownloadedByteCount = downloaded;
        return;
    }
    m_TimeoutTimer += unscaledDeltaTime;
    if (HasTimedOut())
        m_RequestOperation->Abort();
    ++m_TimeoutOverFrames;
}

// Also read after the request has ended, to tell a timeout from other failures, so the counters
// must stay as they are until the next attempt starts.
bool EncryptedBundleResource::HasTimedOut() const {
    return m_Options && m_Options->timeout > 0 && m_TimeoutTimer >= m_Options->timeout &&
           m_TimeoutOverFrames > TIMEOUT_MIN_FRAMES;
}

// Can be called repeatedly; a negative id means no callback is registered. Removing it also gives
// up the strong reference the callback was registered with.
void EncryptedBundleResource::StopUpdates() {
    if (m_updateId < 0)
        return;
    Assets::RemoveUpdateCallback(m_updateId);
    m_updateId = -1;
}

// Both the request's own callback and the blocking wait can lead here, and the guard lets just the
// first of them handle an attempt.
void EncryptedBundleResource::WebRequestOperationCompleted() {
    if (m_WebRequestCompletedCallbackCalled)
        return;
    m_WebRequestCompletedCallbackCalled = true;
    StopUpdates();
    // Keeps this resource alive through the step even when the request held the last reference.
    auto self = shared_from_this();
    // A local copy, because BeginOperation clears the member while the old request is still needed
    // below.
    std::shared_ptr<platform::WebRequest> request = m_RequestOperation;

    platform::WebRequestResult result;
    if (request) {
        result = request->Result();
    } else {
        result.result = platform::WebRequestResultKind::ConnectionError;
        result.error = "no request was made";
        result.url = m_TransformedInternalId;
    }

    if (request && !result.HasError()) {
        // URL and buffer are stored before the handle is completed, so that GetAssetBundle can
        // already deliver to whoever reacts to the completion.
        m_bundleUrl = request->Url();
        m_downloadHandler = request->DownloadBuffer();
        if (!m_Completed) {
            m_ProvideHandle.Complete(self, true, {});
            m_Completed = true;
        }
        // An empty hash means the bundle takes no part in version caching. The version is marked
        // only after a successful request.
        if (m_Options && !m_Options->hash.empty()) {
            platform::BundleVersionCache::MarkCached(m_Options->bundleName, m_Options->hash);
            if (m_Options->clearOtherCachedVersionsWhenLoaded)
                platform::BundleVersionCache::ClearOtherCachedVersions(m_Options->bundleName,
                                                                       m_Options->hash);
        }
        request->Dispose();
        return;
    }

    // Has to come before a restart, which resets the counters that HasTimedOut reads.
    if (HasTimedOut())
        result.error = "Request timeout";
    if (request)
        request->DownloadBuffer()->clear();
    m_downloadHandler.reset();

    bool handled = false;
    if (m_Options && !m_Options->hash.empty() &&
        platform::BundleVersionCache::IsVersionCached(m_Options->bundleName, m_Options->hash)) {
        Log::Warn(
            TAG,
            "Web request failed to load from cache. The cached AssetBundle will be cleared from the cache "
            "and re-downloaded. Retrying...\n{0}",
            result.ToString());
        // The entry is dropped before any new attempt, so that the attempt does not hit the same
        // cached version again.
        platform::BundleVersionCache::ClearCachedVersion(m_Options->bundleName, m_Options->hash);
        // Grants one extra attempt even when no retries are configured. Raising m_Retries to 1
        // rules out another.
        if (m_Options->retryCount == 0 && m_Retries == 0) {
            BeginOperation();
            ++m_Retries;
            handled = true;
        }
        // Otherwise the retry-or-fail rule below decides, so a failed cached load never waits forever.
    }
    if (!handled) {
        // With a retryCount of 2, m_Retries goes from 0 to 1 to 2 and the next failure is final,
        // so at most three requests are made. The result must also be of a kind worth retrying.
        if (m_Options && m_Retries < m_Options->retryCount && result.ShouldRetry()) {
            ++m_Retries;
            Log::Warn(TAG, "Web request failed, retrying ({0}/{1})...\n{2}", m_Retries, m_Options->retryCount,
                      result.ToString());
            BeginOperation();
        } else {
            const std::string url = request ? request->Url() : m_TransformedInternalId;
            std::string failure = "Unable to load asset bundle from : " + url;
            Log::Error(TAG, "{0}\n{1}", failure, result.ToString());
            m_ProvideHandle.Complete(self, false, failure + "\n" + result.ToString());
            m_Completed = true;
        }
    }
    if (request)
        request->Dispose();
}

// Tries this resource's own bundle first, then the shared list, and decodes the downloaded bytes
// last. It returns null when there is neither a loaded bundle nor a buffer.
std::shared_ptr<platform::Bundle> EncryptedBundleResource::GetAssetBundle() {
    if (m_AssetBundle && m_AssetBundle->IsLoaded())
        return m_AssetBundle;
    if (!m_downloadHandler)
        return nullptr; // no local load request exists on this platform
    auto cached = std::find_if(m_bundlesCache.begin(), m_bundlesCache.end(),
                               [&](const auto& entry) { return entry.first == m_bundleUrl; });
    if (cached != m_bundlesCache.end())
        m_AssetBundle = cached->second;
    if (!m_AssetBundle || !m_AssetBundle->IsLoaded()) {
        // Drops an entry whose bundle is no longer loaded, so the new one does not end up beside
        // it.
        std::erase_if(m_bundlesCache, [&](const auto& entry) { return entry.first == m_bundleUrl; });
        // Decodes in place, so it must run just once per buffer; the buffer is moved from and
        // released right after. If the bundle cannot be built, nothing is cached and a later call
        // returns null.
        EncryptedBundleUtils::DecryptXOR(*m_downloadHandler);
        m_AssetBundle = platform::Bundle::FromMemory(std::move(*m_downloadHandler),
                                                     m_Options ? m_Options->crc : 0, m_bundleUrl);
        if (m_AssetBundle)
            m_bundlesCache.emplace_back(m_bundleUrl, m_AssetBundle);
    }
    // After a hit in the shared list the downloaded bytes are not needed and are released
    // undecoded.
    m_downloadHandler.reset();
    return m_AssetBundle;
}

// Leaves the entry in the shared list; GetAssetBundle discards it when it finds the bundle no
// longer loaded.
void EncryptedBundleResource::Unload() {
    StopUpdates();
    if (m_AssetBundle) {
        m_AssetBundle->Unload(true);
        m_AssetBundle.reset();
    }
    m_downloadHandler.reset();
    if (m_RequestOperation) {
        m_RequestOperation->Dispose();
        m_RequestOperation.reset();
    }
}

// Compares the level name with the end of the file name without its extension: "level12" matches
// ".../game_level12.bundle". Only the first match is unloaded.
void EncryptedBundleResource::ClearLevelBundle(const std::string& levelName) {
    for (auto it = m_bundlesCache.begin(); it != m_bundlesCache.end(); ++it) {
        const std::string stem = std::filesystem::path(it->first).stem().string();
        if (stem.size() < levelName.size() ||
            stem.compare(stem.size() - levelName.size(), levelName.size(), levelName) != 0)
            continue;
        // Copied first, because erasing the entry destroys the reference it holds and invalidates
        // the iterator.
        auto bundle = it->second;
        m_bundlesCache.erase(it);
        if (bundle)
            bundle->Unload(true);
        return;
    }
}

float EncryptedBundleResource::PercentComplete() const {
    return m_RequestOperation ? m_RequestOperation->Progress() : 0.0f;
}

// The total comes from the options, not from the server. Once the request is gone, the last byte
// count read is still reported.
platform::DownloadStatus EncryptedBundleResource::GetDownloadStatus() {
    if (!m_Options)
        return {};
    if (m_BytesToDownload == -1)
        m_BytesToDownload = m_Options->size;
    if (m_RequestOperation)
        m_DownloadedBytes = std::int64_t(m_RequestOperation->DownloadedBytes());
    return {m_BytesToDownload, m_DownloadedBytes,
            m_RequestOperation && m_RequestOperation->Progress() >= 1.0f};
}

// Returns true once the handle has been completed and false if there is still something to wait
// for.
bool EncryptedBundleResource::WaitForCompletionHandler() {
    auto self = shared_from_this();
    if (!m_RequestOperation) {
        if (!m_WebRequestQueueOperation)
            return m_Completed;
        // Forces the queued request to start, which can set m_RequestOperation through the started
        // callback; that is why it is tested again below.
        Assets::RequestQueue().WaitForRequestToBeActive(m_WebRequestQueueOperation);
    }
    // Holds on to the request being waited for, as a retry may replace the member during the loop.
    if (auto request = m_RequestOperation) {
        // Blocks the main thread in 1 ms steps, bounded by the request timeout and MAX_SYNC_WAIT_SECONDS.
        const auto start = std::chrono::steady_clock::now();
        while (!request->IsDone() && !request->IsDisposed()) {
            Assets::RequestQueue().AdvanceNow(*request);
            if (request->IsDone())
                break;
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (m_Options && m_Options->timeout > 0 && elapsed >= m_Options->timeout) {
                // Update does not run while this loop blocks, so the counters are set by hand. The
                // frame count becomes at least 6, which makes HasTimedOut true and the failure
                // read "Request timeout".
                m_TimeoutTimer = float(elapsed);
                m_TimeoutOverFrames = std::max(m_TimeoutOverFrames, TIMEOUT_MIN_FRAMES + 1);
                request->Abort();
                break;
            }
            // The upper limit for requests without a timeout or with a longer one. The counters
            // stay untouched here.
            if (elapsed >= MAX_SYNC_WAIT_SECONDS) {
                request->Abort();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Runs the completion step now if no callback has done so, then removes the callback. Left
        // in place, it could fire late and be taken for the result of a retry.
        if (!m_WebRequestCompletedCallbackCalled && request == m_RequestOperation) {
            WebRequestOperationCompleted();
            request->OnCompleted(nullptr);
        }
    }
    // Decodes right away, so that a caller who blocked has the bundle on return.
    GetAssetBundle();
    if (m_Completed)
        return true;
    if (m_RequestOperation && !m_RequestOperation->IsDone())
        return false;
    m_ProvideHandle.Complete(self, m_AssetBundle != nullptr,
                             m_AssetBundle ? std::string()
                                           : "Unable to load asset bundle from : " + m_bundleUrl);
    m_Completed = true;
    return true;
}

// Lists the URLs in the order their bundles were added.
std::vector<std::string> EncryptedBundleResource::CachedAddresses() {
    std::vector<std::string> addresses;
    addresses.reserve(m_bundlesCache.size());
    for (const auto& entry : m_bundlesCache)
        addresses.push_back(entry.first);
    return addresses;
}

// Drops the references without calling Unload, so a bundle still held elsewhere stays loaded.
void EncryptedBundleResource::ResetForTests() {
    m_bundlesCache.clear();
}

/*
 * Loads a bundle file through the shared request queue and reports the outcome on a ProvideHandle.
 * The download and the parsing are separate steps: the handle completes as soon as the bytes have
 * arrived, and the first GetAssetBundle call turns them into a Bundle. A caller that cannot wait
 * for the queue can block through the handle's wait callback instead. Apart from that, a table
 * private to this file records which version hashes are cached for each bundle name.
 */
#include "platform/asset/BundleProvider.h"

#include "platform/asset/Assets.h"
#include "platform/asset/Bundle.h"
#include "platform/asset/WebRequest.h"

#include <chrono>
#include <map>
#include <thread>

namespace platform {
namespace {

std::map<std::string, std::set<std::string>>& CachedVersions() {
    static std::map<std::string, std::set<std::string>> versions;
    return versions;
}

// Must be owned by a shared_ptr before Start runs, since Start takes weak and shared references to
// itself.
class PlainBundleResource : public BundleResource, public std::enable_shared_from_this<PlainBundleResource> {
public:
    void Start(ProvideHandle handle) {
        m_handle = std::move(handle);
        const BundleLocation& location = m_handle.Location();
        m_request = std::make_shared<WebRequest>(location.internalId);
        // The handle's operation stores these callbacks and this object stores the handle, so
        // strong captures would form a cycle. If the resource is gone, progress reads 0 and
        // waiting returns true.
        std::weak_ptr<PlainBundleResource> weak = weak_from_this();
        m_handle.SetProgressCallback([weak] {
            auto self = weak.lock();
            return self && self->m_request ? self->m_request->Progress() : 0.0f;
        });
        m_handle.SetWaitForCompletionCallback([weak] {
            auto self = weak.lock();
            return !self || self->WaitForCompletion();
        });
        auto self = shared_from_this();
        // The strong capture keeps the resource alive during the request, as Provide holds on to
        // no reference.
        m_request->OnCompleted([self](WebRequest& request) { self->Completed(request); });
        m_queued = Assets::RequestQueue().Queue(m_request);
    }

    std::shared_ptr<Bundle> GetAssetBundle() override {
        // Parses at most once: the bytes are given up whether or not parsing works. Bytes that are
        // not a valid bundle therefore show up as null here, although the handle reported success.
        if (!m_bundle && m_bytes) {
            const auto& options = m_handle.Location().options;
            m_bundle = Bundle::FromMemory(std::move(*m_bytes), options ? options->crc : 0,
                                          m_handle.Location().bundleName);
            m_bytes.reset();
        }
        return m_bundle;
    }

    void Unload() override {
        // Other holders of the same Bundle see it become unloaded; resetting the pointer alone
        // would not tell them.
        if (m_bundle)
            m_bundle->Unload(true);
        m_bundle.reset();
        m_bytes.reset();
        if (m_request)
            m_request->Dispose();
    }

private:
    // Blocks in 1 ms steps until the request is done, at most MAX_WAIT_SECONDS (then it is aborted).
    bool WaitForCompletion() {
        auto self = shared_from_this();
        Assets::RequestQueue().WaitForRequestToBeActive(m_queued);
        // The clock starts once the request is active, so time spent waiting for its turn does not
        // count towards the limit.
        const auto start = std::chrono::steady_clock::now();
        while (!m_request->IsDone() && !m_request->IsDisposed()) {
            Assets::RequestQueue().AdvanceNow(*m_request);
            if (m_request->IsDone())
                break;
            if (std::chrono::steady_clock::now() - start >= std::chrono::duration<double>(MAX_WAIT_SECONDS)) {
                m_request->Abort();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Reports whether an outcome has reached the handle, not whether it was a success: a
        // failed load also gives true.
        return m_handle.IsCompleted();
    }

    void Completed(WebRequest& request) {
        if (request.Result().HasError()) {
            m_handle.Complete(shared_from_this(), false,
                              "Unable to load asset bundle from : " + request.Url() + "\n" +
                                  request.Result().ToString());
        } else {
            m_bytes = request.DownloadBuffer();
            m_handle.Complete(shared_from_this(), true, {});
        }
        request.Dispose();
    }

    static constexpr double MAX_WAIT_SECONDS = 5.0;

    ProvideHandle m_handle;
    std::shared_ptr<WebRequest> m_request;
    std::shared_ptr<WebRequestQueueOperation> m_queued;
    std::shared_ptr<std::vector<std::uint8_t>> m_bytes;
    std::shared_ptr<Bundle> m_bundle;
};

} // namespace

bool BundleVersionCache::IsVersionCached(const std::string& bundleName, const std::string& hash) {
    auto it = CachedVersions().find(bundleName);
    // Uses find, so asking about an unknown bundle adds no empty set to the table.
    return it != CachedVersions().end() && it->second.count(hash) > 0;
}

void BundleVersionCache::MarkCached(const std::string& bundleName, const std::string& hash) {
    CachedVersions()[bundleName].insert(hash);
}

void BundleVersionCache::ClearCachedVersion(const std::string& bundleName, const std::string& hash) {
    auto it = CachedVersions().find(bundleName);
    if (it != CachedVersions().end())
        it->second.erase(hash);
}

void BundleVersionCache::ClearOtherCachedVersions(const std::string& bundleName,
                                                  const std::string& keepHash) {
    auto& versions = CachedVersions()[bundleName];
    // keepHash stays only if it was already cached. From {a, b}, keeping b leaves {b}, while
    // keeping c leaves nothing.
    const bool kept = versions.count(keepHash) > 0;
    versions.clear();
    if (kept)
        versions.insert(keepHash);
}

void BundleVersionCache::ResetForTests() {
    CachedVersions().clear();
}

void PlainBundleProvider::Provide(ProvideHandle handle) {
    std::make_shared<PlainBundleResource>()->Start(std::move(handle));
}

} // namespace platform

/*
 * Turns addresses into shared, reference-counted objects, with all bookkeeping in one process-wide
 * State. A request queues a waiter under its address and may start fetching its bundle. Pump then
 * moves things on in a fixed order: web requests, update callbacks, catalogue reads, finished
 * provides, waiting loads. A load attempt ends in an object, an error or "not ready", and a
 * not-ready address stays queued for a later pump. WaitForCompletion forces the catalogue, provide
 * and load steps for one address at once. Nothing here locks, so calls belong on one thread.
 */
#include "platform/asset/Assets.h"

#include "platform/asset/Bundle.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace platform {
namespace detail {
// The asset bookkeeping inside ops, for the functions below.
struct AssetOpAccess {
    static bool& Released(AsyncOpBase& op) { return op.m_released; }
    // Returned by reference so that ProcessLoad can set it when it counts a reference for the op;
    // Release(op) reads it to know whether there is one to give back.
    static bool& HoldsRef(AsyncOpBase& op) { return op.m_holdsRef; }
    static void Succeed(AsyncOpBase& op, std::shared_ptr<void> object) {
        op.SucceedWithObject(std::move(object));
    }
};
} // namespace detail
namespace {

using Access = detail::AssetOpAccess;

constexpr char TAG[] = "asset";
constexpr const char* CATALOGUE_FILE = "catalogue.json";
// A synchronous wait asks a provider this many times at most (each ask may run one retry).
constexpr int MAX_WAIT_ROUNDS = 16;

// One op waiting for an address. The op is held weakly, so a caller that drops its last pointer
// gives up the load.
struct Waiter {
    std::weak_ptr<AsyncOpBase> op;
    std::type_index type;
    bool session;
    int requestFrame;
};

// An object kept while refs is above zero or session is set; DropRef and ProcessLoad erase the
// entry once neither holds.
struct LoadedAsset {
    std::shared_ptr<void> object;
    std::string type;
    // Empty for a loader registered without a type. The requested type is then not compared, and
    // the caller must ask for the right T.
    std::optional<std::type_index> produces;
    int refs = 0;
    // Not cleared once set, so releases cannot remove the asset; unloading its bundle with its
    // assets still does.
    bool session = false;
    std::shared_ptr<Bundle> bundle; // the bundle it came from; null for loose files
    std::string bundleName;
};

// Keeps a provided bundle for its assets. Erasing the record only lets go of the pointers;
// UnloadBundle is what asks for an unload.
struct BundleRecord {
    std::shared_ptr<BundleResource> resource;
    std::shared_ptr<Bundle> bundle;
};

// Holds its op strongly, unlike Waiter, so the catalogue is read even if the caller drops the op.
struct InitRequest {
    std::shared_ptr<AsyncOp<Catalogue>> op;
    std::filesystem::path dir;
    int requestFrame;
};

// The outcome of one load attempt: an object, an error, or not ready yet.
struct Outcome {
    // False only while a bundle must still be provided; a failure is ready too, with a null object
    // and an error.
    bool ready = false;
    std::shared_ptr<void> object;
    std::string error;
    // Makes ProcessLoad log a warning instead of an error.
    bool missingAddress = false;
};

struct State {
    std::optional<Catalogue> catalogue;
    std::filesystem::path dir;
    std::vector<InitRequest> inits;
    // Requests for one address share an entry, so a single attempt serves all waiters that are
    // due.
    std::map<std::string, std::vector<Waiter>> pending; // by address
    std::map<std::string, LoadedAsset> loaded;
    std::map<std::string, BundleRecord> bundles;
    std::map<std::string, ProvideHandle> provides;      // bundle name -> running provide
    std::map<std::string, std::string> provideFailures; // bundle name -> error, for the current pump
    std::map<std::string, Assets::LoaderEntry> loaders;
    std::map<std::string, Assets::ProviderFactory> providerFactories;
    std::map<std::string, std::shared_ptr<BundleProvider>> providers;
    std::map<int, std::function<void(float)>> updates;
    int nextUpdateId = 1;
    WebRequestQueue queue;
    // Raised at the start of Pump, so a request made by a callback inside pump 5 carries 5 and
    // waits for pump 6.
    int frame = 0;

    State();
};

State& S() {
    // Never destroyed: objects freed during process exit may still reach it.
    static State* state = new State();
    return *state;
}

// Fits a typed loader into the untyped table and records T, which ProcessLoad and LoadedObject
// compare with the requested type before the object is cast back.
template <class T> Assets::LoaderEntry Typed(Assets::TypedLoader<T> loader) {
    return {[loader = std::move(loader)](const std::string& address, std::span<const std::uint8_t> bytes,
                                         std::string& error) -> std::shared_ptr<void> {
                return loader(address, bytes, error);
            },
            std::type_index(typeid(T))};
}

std::map<std::string, Assets::LoaderEntry> BuiltInLoaders() {
    std::map<std::string, Assets::LoaderEntry> loaders;
    loaders["json"] = Typed<nlohmann::json>([](const std::string&, std::span<const std::uint8_t> bytes,
                                               std::string& error) -> std::shared_ptr<nlohmann::json> {
        // The parser reports bad input by throwing; a null object with the text lets RunLoader
        // report a refusal.
        try {
            return std::make_shared<nlohmann::json>(nlohmann::json::parse(bytes.begin(), bytes.end()));
        } catch (const nlohmann::json::exception& e) {
            error = e.what();
            return nullptr;
        }
    });
    loaders["text"] =
        Typed<std::string>([](const std::string&, std::span<const std::uint8_t> bytes, std::string&) {
            return std::make_shared<std::string>(bytes.begin(), bytes.end());
        });
    loaders["bytes"] = Typed<std::vector<std::uint8_t>>(
        [](const std::string&, std::span<const std::uint8_t> bytes, std::string&) {
            return std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        });
    return loaders;
}

State::State() {
    loaders = BuiltInLoaders();
    providerFactories[PlainBundleProvider::NAME] = [] { return std::make_shared<PlainBundleProvider>(); };
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error) {
    // With an error code the check returns false on a failed lookup instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no file '" + path.string() + "'";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read '" + path.string() + "'";
        return false;
    }
    return true;
}

// Loose files have no bundle and stay valid; a bundle asset lasts until its bundle is unloaded
// together with its assets.
bool IsValid(const LoadedAsset& asset) {
    return !(asset.bundle && asset.bundle->AssetsUnloaded());
}

// The loaded asset at `address`; forgets it when its bundle was unloaded with its assets.
LoadedAsset* FindLoaded(const std::string& address) {
    auto it = S().loaded.find(address);
    if (it == S().loaded.end())
        return nullptr;
    if (!IsValid(it->second)) {
        // The entry goes with its counts and session flag, so the next request loads the address
        // afresh.
        S().loaded.erase(it);
        return nullptr;
    }
    return &it->second;
}

const CatalogueAsset* CatalogueEntry(const std::string& address) {
    return S().catalogue ? S().catalogue->FindAsset(address) : nullptr;
}

// Lets go of a bundle once no loaded asset came from it and no pending address needs it. The
// pending check spares a second provide when one asset is released while another from the same
// bundle still waits.
void DropBundleRecordIfUnused(const std::string& bundleName) {
    if (bundleName.empty())
        return;
    for (const auto& [address, asset] : S().loaded)
        if (asset.bundleName == bundleName)
            return;
    for (const auto& [address, waiters] : S().pending) {
        const CatalogueAsset* entry = CatalogueEntry(address);
        if (entry && entry->bundle == bundleName)
            return;
    }
    S().bundles.erase(bundleName);
}

void DropRef(const std::string& address) {
    LoadedAsset* asset = FindLoaded(address);
    if (!asset)
        return;
    // An asset held only by a session load has refs 0, and Release(address) must not take it to
    // -1.
    if (asset->refs > 0)
        --asset->refs;
    if (asset->refs == 0 && !asset->session) {
        // Copied first, because the erase destroys the string the record check needs.
        std::string bundleName = asset->bundleName;
        S().loaded.erase(address);
        DropBundleRecordIfUnused(bundleName);
    }
}

// Makes the provider on first use and keeps it. A null from the factory is not kept, so the next
// call asks again.
std::shared_ptr<BundleProvider> ProviderNamed(const std::string& name) {
    if (auto it = S().providers.find(name); it != S().providers.end())
        return it->second;
    auto factory = S().providerFactories.find(name);
    if (factory == S().providerFactories.end() || !factory->second)
        return nullptr;
    auto provider = factory->second();
    if (provider)
        S().providers[name] = provider;
    return provider;
}

// Starts providing `bundleName` unless that already runs or the asset system holds it loaded.
void EnsureProvide(const std::string& bundleName) {
    if (S().provides.count(bundleName))
        return;
    if (auto it = S().bundles.find(bundleName); it != S().bundles.end()) {
        if (it->second.bundle && it->second.bundle->IsLoaded())
            return;
        // The record is stale, as its bundle is no longer loaded; a new provide replaces it.
        S().bundles.erase(it);
    }
    const CatalogueBundle* bundle = S().catalogue ? S().catalogue->FindBundle(bundleName) : nullptr;
    if (!bundle)
        return; // a validated catalogue never names an unknown bundle
    auto operation = std::make_shared<ProvideOperation>();
    std::error_code ec;
    // lexically_normal folds dot segments by text alone: a tail of "content/./a/../b" becomes
    // "content/b".
    std::filesystem::path path = std::filesystem::absolute(S().dir / bundle->file, ec).lexically_normal();
    operation->location = {bundleName, path.string(), bundle->provider, bundle->options};
    ProvideHandle handle(operation);
    // Entered before the provider is called, so a nested request for the same bundle finds this
    // provide and does not start another.
    S().provides[bundleName] = handle;
    auto provider = ProviderNamed(bundle->provider);
    if (!provider) {
        // This failure also goes through the handle, so TakeProvide collects it like any other and
        // the waiters get the error from ProcessLoad.
        handle.Complete(nullptr, false, Format("No bundle provider named '{0}'", bundle->provider));
        return;
    }
    provider->Provide(handle);
}

// Takes in a finished provide: keeps the loaded bundle, or remembers the failure for this pump.
void TakeProvide(const std::string& bundleName) {
    auto it = S().provides.find(bundleName);
    if (it == S().provides.end() || !it->second.IsCompleted())
        return;
    auto operation = it->second.Operation();
    S().provides.erase(it);
    // The resource holds the handle; taking the resource out of it leaves no reference cycle.
    std::shared_ptr<BundleResource> resource = std::move(operation->resource);
    operation->resource.reset();
    std::shared_ptr<Bundle> bundle;
    if (operation->succeeded && resource)
        bundle = resource->GetAssetBundle();
    // Only a loaded bundle counts. A provide that reports success without one becomes a failure
    // below.
    if (bundle && bundle->IsLoaded()) {
        S().bundles[bundleName] = {std::move(resource), bundle};
        return;
    }
    std::string error = operation->succeeded ? Format("bundle '{0}' ('{1}') is not a valid bundle",
                                                      bundleName, operation->location.internalId)
                                             : operation->error;
    S().provideFailures[bundleName] = error.empty() ? "the bundle could not be provided" : error;
}

// Runs synchronously, so the outcome is ready in every case. The object alone decides: null means
// failure, be it a missing loader, a refusal or a thrown std::exception, and an error text beside
// a non-null object is ignored.
Outcome RunLoader(const std::string& address, const std::string& type, std::span<const std::uint8_t> bytes) {
    Outcome outcome;
    outcome.ready = true;
    auto loader = S().loaders.find(type);
    if (loader == S().loaders.end() || !loader->second.load) {
        outcome.error = Format("no loader registered for asset type '{0}'", type);
        return outcome;
    }
    std::string error;
    try {
        outcome.object = loader->second.load(address, bytes, error);
    } catch (const std::exception& e) {
        error = e.what();
        outcome.object = nullptr;
    }
    if (!outcome.object)
        outcome.error =
            Format("the '{0}' loader refused it: {1}", type, error.empty() ? "no reason given" : error);
    return outcome;
}

// Tries to get the object for one address without completing ops: first the loaded entry, then a
// loose file, then a bundle entry. The waiters are passed in only to receive progress.
Outcome Attempt(const std::string& address, std::vector<Waiter>& waiters) {
    Outcome outcome;
    if (!S().catalogue) {
        outcome.ready = true;
        outcome.error = "the asset system is not initialised";
        return outcome;
    }
    if (LoadedAsset* asset = FindLoaded(address)) {
        outcome.ready = true;
        outcome.object = asset->object;
        return outcome;
    }
    const CatalogueAsset* entry = CatalogueEntry(address);
    if (!entry) {
        outcome.ready = true;
        outcome.missingAddress = true;
        outcome.error = "no asset at this address in the catalogue";
        return outcome;
    }
    if (!entry->InBundle()) {
        std::vector<std::uint8_t> bytes;
        if (!ReadFile(S().dir / entry->file, bytes, outcome.error)) {
            outcome.ready = true;
            return outcome;
        }
        return RunLoader(address, entry->type, bytes);
    }
    // Must come before EnsureProvide: the failed provide is already gone from the map, so without
    // this check it would start again and the waiters would not see the error.
    if (auto failure = S().provideFailures.find(entry->bundle); failure != S().provideFailures.end()) {
        outcome.ready = true;
        outcome.error = failure->second;
        return outcome;
    }
    auto record = S().bundles.find(entry->bundle);
    if (record != S().bundles.end() && record->second.bundle && record->second.bundle->IsLoaded()) {
        auto bytes = record->second.bundle->Find(entry->entry);
        if (!bytes) {
            outcome.ready = true;
            outcome.error = Format("bundle '{0}' has no entry '{1}'", entry->bundle, entry->entry);
            return outcome;
        }
        return RunLoader(address, entry->type, *bytes);
    }
    EnsureProvide(entry->bundle);
    if (auto provide = S().provides.find(entry->bundle); provide != S().provides.end()) {
        const auto& progress = provide->second.Operation()->progress;
        const float fraction = progress ? progress() : 0.0f;
        // The provide accounts for at most 0.9 of the op's progress, so a fraction of 0.5 shows as
        // 0.45; an op reports 1 once done.
        for (auto& w : waiters)
            if (auto op = w.op.lock())
                op->SetProgress(0.9f * fraction);
    }
    return outcome; // not ready: the provide runs
}

// Completes the waiters of `address` that are due (all with `force`); later ones stay pending.
void ProcessLoad(const std::string& address, bool force) {
    auto it = S().pending.find(address);
    if (it == S().pending.end())
        return;
    std::vector<Waiter> due, later;
    // With the counter at 8, a waiter from frame 7 is due and one from frame 8 is not, unless
    // forced.
    for (auto& w : it->second)
        (force || w.requestFrame < S().frame ? due : later).push_back(w);
    if (due.empty())
        return;
    Outcome outcome = Attempt(address, due);
    // The queue is untouched so far, since due and later hold copies; all waiters stay for the
    // next attempt.
    if (!outcome.ready)
        return;

    it = S().pending.find(address);
    // The due waiters leave the queue before any op completes, so a callback that requests this
    // address again is queued anew and not wiped by this step.
    if (later.empty()) {
        S().pending.erase(it);
    } else {
        it->second = later;
    }

    if (!outcome.object) {
        std::string error = Format("Cannot load asset '{0}': {1}", address, outcome.error);
        if (outcome.missingAddress) {
            Log::Warn(TAG, "{0}", error);
        } else {
            Log::Error(TAG, "{0}", error);
        }
        // Fail runs the op's callbacks, which may request or release assets; the loop walks a
        // local list and is not disturbed.
        for (auto& w : due)
            if (auto op = w.op.lock())
                op->Fail(error);
        return;
    }

    // An entry is missing when the attempt has just run a loader. If the address was already
    // loaded, the waiters only add to its counts.
    if (!FindLoaded(address)) {
        const CatalogueAsset* entry = CatalogueEntry(address);
        LoadedAsset asset;
        asset.object = outcome.object;
        asset.type = entry ? entry->type : std::string();
        if (auto loader = S().loaders.find(asset.type); loader != S().loaders.end())
            asset.produces = loader->second.produces;
        if (entry && entry->InBundle()) {
            asset.bundleName = entry->bundle;
            // With its own bundle pointer the asset can notice an unload even after the record is
            // gone.
            if (auto record = S().bundles.find(entry->bundle); record != S().bundles.end())
                asset.bundle = record->second.bundle;
        }
        S().loaded[address] = std::move(asset);
    }
    LoadedAsset& asset = S().loaded[address];
    // Results are gathered here and delivered last. Callbacks may release the asset and erase its
    // entry, which would leave the reference above dangling.
    std::vector<std::pair<std::shared_ptr<AsyncOpBase>, std::string>> outcomes; // op, error (empty = success)
    for (auto& w : due) {
        auto op = w.op.lock();
        if (!op || Access::Released(*op)) {
            Log::Debug(TAG, "'{0}' arrived after its requester let go of it; released on arrival", address);
            // An op released while loading fails, so that nothing waits on it for ever.
            if (op)
                outcomes.push_back({op, Format("Asset '{0}' was released before it arrived", address)});
            continue;
        }
        // A wrong type fails this op alone and adds no reference; the other waiters are judged by
        // their own types.
        if (asset.produces && *asset.produces != w.type) {
            outcomes.push_back(
                {op, Format("Cannot load asset '{0}': its type '{1}' is not the requested type", address,
                            asset.type)});
            continue;
        }
        // A session load sets a flag instead of counting, so Release(op) finds nothing to give
        // back. Two LoadAsync calls and one Load leave refs at 2 and RefCount at 3.
        if (w.session) {
            asset.session = true;
        } else {
            ++asset.refs;
            Access::HoldsRef(*op) = true;
        }
        outcomes.push_back({op, {}});
    }
    // Keeps the object alive for the ops below, whatever happens to the entry.
    std::shared_ptr<void> object = asset.object;
    // Reached when no due waiter took the asset and nobody held it before; it is forgotten at
    // once.
    if (asset.refs == 0 && !asset.session) {
        std::string bundleName = asset.bundleName;
        S().loaded.erase(address);
        DropBundleRecordIfUnused(bundleName);
    }
    for (auto& [op, error] : outcomes) {
        if (error.empty()) {
            Access::Succeed(*op, object);
        } else {
            // A released op was already noted at debug level, so its failure is not logged as an
            // error.
            if (!Access::Released(*op))
                Log::Error(TAG, "{0}", error);
            op->Fail(error);
        }
    }
}

// Reads queued catalogues oldest first, so the loop can stop at the first one not yet due, and the
// last successful one stays in use.
void ProcessInits(bool force) {
    while (!S().inits.empty() && (force || S().inits.front().requestFrame < S().frame)) {
        InitRequest init = std::move(S().inits.front());
        // Removed before the op completes, so a callback that requests a load or another
        // initialisation does not find this one still queued.
        S().inits.erase(S().inits.begin());
        const std::filesystem::path file = init.dir / CATALOGUE_FILE;
        std::vector<std::uint8_t> bytes;
        std::string error;
        std::optional<Catalogue> catalogue;
        if (ReadFile(file, bytes, error)) {
            catalogue = Catalogue::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        }
        if (!catalogue) {
            std::string text = Format("Cannot read the catalogue '{0}': {1}", file.string(), error);
            Log::Error(TAG, "{0}", text);
            init.op->Fail(text);
            // A catalogue read earlier stays in use.
            continue;
        }
        S().catalogue = *catalogue;
        S().dir = init.dir;
        // Records are keyed by names from the old catalogue. Loaded assets stay and keep their own
        // bundle pointers.
        S().bundles.clear();
        Log::Info(TAG, "Catalogue '{0}': {1} assets, {2} bundles", file.string(), catalogue->assets.size(),
                  catalogue->bundles.size());
        // State already has its copy, and the log line has read the counts, so the local one can
        // be moved away.
        init.op->Succeed(std::make_shared<Catalogue>(std::move(*catalogue)));
    }
}

// A snapshot, so that Pump can walk the keys while TakeProvide and ProcessLoad erase from the map.
std::vector<std::string> Keys(const auto& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

} // namespace

std::shared_ptr<AsyncOp<Catalogue>> Assets::InitializeAsync(const std::filesystem::path& dir) {
    auto op = std::make_shared<AsyncOp<Catalogue>>();
    S().inits.push_back({op, dir, S().frame});
    return op;
}

bool Assets::IsInitialized() {
    return S().catalogue.has_value();
}
// Points into State: a later initialisation changes the catalogue behind the pointer, and a reset
// ends it.
const Catalogue* Assets::GetCatalogue() {
    return S().catalogue ? &*S().catalogue : nullptr;
}
const std::filesystem::path& Assets::ContentDirectory() {
    return S().dir;
}

// Only queues the op, so even an address already loaded completes through ProcessLoad. No bundle
// is fetched ahead while an initialisation is queued, since the new catalogue may place the
// address elsewhere.
void Assets::Request(const std::shared_ptr<AsyncOpBase>& op, const std::string& address, std::type_index type,
                     bool session) {
    op->m_address = address;
    S().pending[address].push_back({op, type, session, S().frame});
    // Start fetching a bundle at once so that it can arrive by the next pump.
    if (S().inits.empty() && !FindLoaded(address)) {
        const CatalogueAsset* entry = CatalogueEntry(address);
        if (entry && entry->InBundle())
            EnsureProvide(entry->bundle);
    }
}

void Assets::Release(const std::shared_ptr<AsyncOpBase>& handle) {
    if (!handle || handle->m_address.empty() || handle->m_released)
        return;
    // Set for unfinished ops too: ProcessLoad reads it on arrival and counts no reference.
    handle->m_released = true;
    if (handle->m_holdsRef) {
        handle->m_holdsRef = false;
        DropRef(handle->m_address);
    }
}

// Give back a reference either here or through its op, not both: the op's m_holdsRef stays set
// here, so releasing the op as well would take a second count.
void Assets::Release(const std::string& address) {
    if (!FindLoaded(address)) {
        Log::Warn(TAG, "Release of '{0}', which is not loaded", address);
        return;
    }
    DropRef(address);
}

bool Assets::IsLoaded(const std::string& address) {
    return FindLoaded(address) != nullptr;
}

// The type check guards the static cast in GetLoaded.
std::shared_ptr<void> Assets::LoadedObject(const std::string& address, std::type_index type) {
    LoadedAsset* asset = FindLoaded(address);
    if (!asset || (asset->produces && *asset->produces != type))
        return nullptr;
    return asset->object;
}

int Assets::RefCount(const std::string& address) {
    LoadedAsset* asset = FindLoaded(address);
    return asset ? asset->refs + (asset->session ? 1 : 0) : 0;
}

// Forces the catalogue, the bundle and the load in that order, ignoring the frame rule. Other
// waiters of the same address complete too.
bool Assets::WaitForCompletion(const std::shared_ptr<AsyncOpBase>& op) {
    if (!op)
        return false;
    if (op->IsDone())
        return true;
    const std::string address = op->m_address;
    // Nothing is queued for this op, as with one from InitializeAsync, whose address is empty.
    if (!S().pending.count(address))
        return op->IsDone();
    ProcessInits(true);
    const CatalogueAsset* entry = CatalogueEntry(address);
    if (entry && entry->InBundle() && !FindLoaded(address)) {
        EnsureProvide(entry->bundle);
        // The bound ends the loop when a provide does not finish; the op then stays pending for a
        // later pump.
        for (int round = 0; round < MAX_WAIT_ROUNDS; ++round) {
            auto provide = S().provides.find(entry->bundle);
            if (provide == S().provides.end() || provide->second.IsCompleted())
                break;
            const auto& wait = provide->second.Operation()->waitForCompletion;
            if (!wait)
                break;
            wait();
        }
        TakeProvide(entry->bundle);
    }
    ProcessLoad(address, true);
    // A failure must not outlast this attempt, or a retry in the same frame would get the old
    // error without a new provide.
    if (entry)
        S().provideFailures.erase(entry->bundle);
    return op->IsDone();
}

void Assets::RegisterLoader(const std::string& type, Loader loader) {
    RegisterLoader(type, LoaderEntry{std::move(loader), std::nullopt});
}
void Assets::RegisterLoader(const std::string& type, LoaderEntry entry) {
    // Affects later loads only; objects already made keep the type recorded with them.
    S().loaders[type] = std::move(entry);
}

std::optional<Assets::LoaderEntry> Assets::GetLoader(const std::string& type) {
    auto it = S().loaders.find(type);
    if (it == S().loaders.end())
        return std::nullopt;
    return it->second;
}

void Assets::UnregisterLoader(const std::string& type) {
    S().loaders.erase(type);
}

void Assets::RegisterBundleProvider(const std::string& name, ProviderFactory factory) {
    S().providerFactories[name] = std::move(factory);
    // Drops the provider made by the old factory, so the next provide uses the new one.
    S().providers.erase(name);
}

bool Assets::UnloadBundle(const std::string& bundleName) {
    auto it = S().bundles.find(bundleName);
    if (it == S().bundles.end())
        return false;
    auto record = it->second;
    // Erased before unloading, so a call made during the unload no longer finds the bundle held.
    // The local copy keeps it alive.
    S().bundles.erase(it);
    if (record.resource)
        record.resource->Unload();
    // Entries in the loaded map are not touched here; FindLoaded drops each one when it is next
    // looked up.
    if (record.bundle)
        record.bundle->Unload(true);
    return true;
}

WebRequestQueue& Assets::RequestQueue() {
    return S().queue;
}

int Assets::AddUpdateCallback(std::function<void(float)> callback) {
    // Ids only count up, and a reset does not restart them, so an old id does not match a newer
    // callback.
    const int id = S().nextUpdateId++;
    S().updates[id] = std::move(callback);
    return id;
}

void Assets::RemoveUpdateCallback(int id) {
    S().updates.erase(id);
}

void Assets::Pump(float unscaledDt) {
    State& s = S();
    ++s.frame;
    // Drops failures left since the last pump, so this one starts with fresh attempts.
    s.provideFailures.clear();
    s.queue.Pump(s.frame);
    std::vector<int> ids;
    for (const auto& [id, callback] : s.updates)
        ids.push_back(id);
    // Walks copied ids because callbacks may change the map: one removed earlier in this pass is
    // skipped, and one added waits for the next pump.
    for (int id : ids) {
        auto it = s.updates.find(id);
        if (it == s.updates.end())
            continue;
        auto callback = it->second; // a callback may remove itself
        if (callback)
            callback(unscaledDt);
    }
    ProcessInits(false);
    // Still filled when a callback in this pump asked for a catalogue, which is due only in the
    // next one.
    if (!s.inits.empty())
        return; // loads wait for the catalogue
    // Runs before the loads, so a bundle that has arrived serves its waiters in this same pump.
    for (const auto& name : Keys(s.provides))
        TakeProvide(name);
    for (const auto& address : Keys(s.pending))
        ProcessLoad(address, false);
    // Cleared only after all addresses were tried, so every due waiter of a failed bundle gets the
    // error; later requests may provide it again.
    s.provideFailures.clear();
}

int Assets::Frame() {
    return S().frame;
}

void Assets::ResetForTests() {
    State& s = S();
    s.queue.Clear();
    s.queue.SetTransport(nullptr);
    s.queue.SetMaxConcurrentRequests(WebRequestQueue::DEFAULT_MAX_CONCURRENT);
    s.catalogue.reset();
    s.dir.clear();
    s.inits.clear();
    // Queued ops are dropped, not failed, so their callbacks do not run.
    s.pending.clear();
    s.loaded.clear();
    s.bundles.clear();
    s.provides.clear();
    s.provideFailures.clear();
    // Only the instances go; the factories stay and make new providers on next use.
    s.providers.clear();
    s.updates.clear();
    s.frame = 0;
    // Loaders go back to the built-in set: a test that installed the template loaders must not change
    // what a later test's catalogue types resolve to.
    s.loaders = BuiltInLoaders();
    Bundle::ResetMemoryLoadCount();
    BundleVersionCache::ResetForTests();
}

} // namespace platform

#pragma once
// The asset system: resolves addresses through the catalogue, loads loose files and bundle entries, turns
// their bytes into typed objects with the loader registered for the asset's type, and counts references.
//
// Rules kept:
// - Every op completes inside Pump(), never inside the call that made it: a load requested in frame N
//   completes at the earliest in frame N+1's pump, failures included (status Failed with an error text).
// - A successful LoadAsync holds one reference until Release(op) or Release(address); Load() holds one for
//   the rest of the session. An asset without references is forgotten.
// - A load that arrives when nobody holds its op any more (or after Release(op)) is released on arrival
//   (an op released while loading completes as Failed); failed loads hold nothing.
// - Bundles outlive the assets loaded from them: the asset system lets go of a bundle's resource when its
//   last asset is released, and whatever else keeps the bundle (a provider's cache) decides when it is
//   unloaded. A bundle unloaded with its assets makes those assets unloaded here too.
#include "platform/asset/AsyncOp.h"
#include "platform/asset/BundleProvider.h"
#include "platform/asset/Catalogue.h"
#include "platform/asset/WebRequest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>

namespace platform {

class Assets {
public:
    // Turns an asset's bytes into an object; on failure returns null and sets `error` to the reason.
    using Loader = std::function<std::shared_ptr<void>(
        const std::string& address, std::span<const std::uint8_t> bytes, std::string& error)>;
    template <class T>
    using TypedLoader = std::function<std::shared_ptr<T>(
        const std::string& address, std::span<const std::uint8_t> bytes, std::string& error)>;
    struct LoaderEntry {
        Loader load;
        std::optional<std::type_index> produces; // the C++ type made, when registered typed
    };
    using ProviderFactory = std::function<std::shared_ptr<BundleProvider>()>;

    // Reads `dir`/catalogue.json in the next pump. A missing or malformed catalogue fails the op and logs the
    // file and the reason. Loads asked for before it completes wait for it.
    static std::shared_ptr<AsyncOp<Catalogue>> InitializeAsync(const std::filesystem::path& dir);
    static bool IsInitialized();
    // The catalogue in use; null before a successful initialisation.
    static const Catalogue* GetCatalogue();
    static const std::filesystem::path& ContentDirectory();

    // Loads the asset at `address` as a T; the loader registered for its catalogue type must make a T
    // (checked when the loader was registered typed). Missing addresses fail (no throw).
    template <class T> static std::shared_ptr<AsyncOp<T>> LoadAsync(const std::string& address) {
        auto op = std::make_shared<AsyncOp<T>>();
        Request(op, address, typeid(T), false);
        return op;
    }
    // As LoadAsync, but the asset stays loaded for the session (configuration, popup templates).
    template <class T> static std::shared_ptr<AsyncOp<T>> Load(const std::string& address) {
        auto op = std::make_shared<AsyncOp<T>>();
        Request(op, address, typeid(T), true);
        return op;
    }
    // Drops the reference `handle` holds (once; later calls do nothing). An op still loading is released on
    // arrival.
    static void Release(const std::shared_ptr<AsyncOpBase>& handle);
    // Drops one reference of the asset at `address`.
    static void Release(const std::string& address);
    static bool IsLoaded(const std::string& address);
    // The loaded object; null when not loaded or not a T.
    template <class T> static std::shared_ptr<T> GetLoaded(const std::string& address) {
        return std::static_pointer_cast<T>(LoadedObject(address, typeid(T)));
    }
    // References held on the asset (a session load counts as one).
    static int RefCount(const std::string& address);

    // Finishes the load of `op` now instead of in a later pump, for a caller that needs the asset in this
    // frame; bundle providers wait (bounded) for their requests. Completion callbacks run inside this call.
    // Returns whether the op is done.
    static bool WaitForCompletion(const std::shared_ptr<AsyncOpBase>& op);

    // Loaders per catalogue type; registering a type again replaces its loader. Built in: "json"
    // (nlohmann::json), "text" (std::string), "bytes" (std::vector<std::uint8_t>).
    static void RegisterLoader(const std::string& type, Loader loader);
    template <class T> static void RegisterLoader(const std::string& type, TypedLoader<T> loader) {
        RegisterLoader(type, LoaderEntry{[loader = std::move(loader)](
                                             const std::string& address, std::span<const std::uint8_t> bytes,
                                             std::string& error) -> std::shared_ptr<void> {
                                             return loader(address, bytes, error);
                                         },
                                         std::type_index(typeid(T))});
    }
    static void RegisterLoader(const std::string& type, LoaderEntry entry);
    static std::optional<LoaderEntry> GetLoader(const std::string& type);
    static void UnregisterLoader(const std::string& type);

    // Bundle providers by the name the catalogue gives; one provider is made per name on first use. Built in:
    // "BundleProvider" (bundles stored unscrambled).
    static void RegisterBundleProvider(const std::string& name, ProviderFactory factory);
    // Unloads a bundle the asset system holds, with its assets, through its resource. False when not held.
    static bool UnloadBundle(const std::string& bundleName);

    // The request queue bundle providers use (transport injectable for tests).
    static WebRequestQueue& RequestQueue();
    // Per-frame callbacks with the unscaled frame time in seconds, run in every pump after the requests
    // advanced (request timeouts).
    static int AddUpdateCallback(std::function<void(float unscaledDt)> callback);
    static void RemoveUpdateCallback(int id);

    // Called by the frame loop once per frame: advances requests, runs update callbacks, then completes
    // initialisation and loads. `unscaledDt` is the real frame time in seconds.
    static void Pump(float unscaledDt);
    // Pumps run so far.
    static int Frame();

    // Forgets the catalogue, every loaded asset, pending load and request, update callbacks and the
    // injected transport; loaders go back to the built-in ones, registered providers stay.
    static void ResetForTests();

private:
    static void Request(const std::shared_ptr<AsyncOpBase>& op, const std::string& address,
                        std::type_index type, bool session);
    static std::shared_ptr<void> LoadedObject(const std::string& address, std::type_index type);
};

} // namespace platform

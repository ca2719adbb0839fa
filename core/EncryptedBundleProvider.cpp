/*
 * Connects the bundle loader to the asset system through a factory that creates providers on
 * demand.
 */
#include "core/EncryptedBundleProvider.h"

#include "core/EncryptedBundleResource.h"
#include "platform/asset/Assets.h"

#include <memory>

void EncryptedBundleProvider::Provide(platform::ProvideHandle providerInterface) {
    // Start calls shared_from_this, so the resource must already be owned by a shared_ptr.
    std::make_shared<EncryptedBundleResource>()->Start(std::move(providerInterface));
}

void EncryptedBundleProvider::Register() {
    platform::Assets::RegisterBundleProvider(NAME,
                                             [] { return std::make_shared<EncryptedBundleProvider>(); });
}

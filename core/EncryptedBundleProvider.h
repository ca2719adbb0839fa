#pragma once
// The bundle provider the catalogue names for the scrambled level bundles: every bundle request gets its own
// EncryptedBundleResource.
#include "platform/asset/BundleProvider.h"

class EncryptedBundleProvider : public platform::BundleProvider {
public:
    static constexpr const char* NAME = "EncryptedBundleProvider";

    void Provide(platform::ProvideHandle providerInterface) override;

    // Registers this provider with the asset system under NAME.
    static void Register();
};

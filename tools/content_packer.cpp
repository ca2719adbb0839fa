// The content tool: packs content/ into the build's content folder (catalogue, scrambled level bundles and
// loose files). Run by the build whenever a content file changes.
//
//   emberfall_content_packer --content <dir> --out <dir> [--app-id <id>] [--timeout <s>] [--retries <n>]
#include "core/EncryptedBundleProvider.h"
#include "core/EncryptedBundleUtils.h"
#include "platform/asset/ContentPacker.h"
#include "platform/device/Device.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: emberfall_content_packer --content <dir> --out <dir> [--app-id <id>] "
                         "[--timeout <seconds>] [--retries <count>]\n");
    // Exit code 2 marks a bad command line; main returns 1 when the key or the packing fails.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    platform::ContentPackOptions options;
    // These defaults are set before the arguments are parsed, so an option can override the
    // timeout, retry count and application id; the provider has no option.
    options.levelProvider = EncryptedBundleProvider::NAME;
    options.levelOptions.timeout = 10.0;
    options.levelOptions.retryCount = 2;
    std::string applicationId = platform::Device::kDefaultApplicationId;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so arguments are consumed in pairs: a last argument left
        // without a partner ends in the usage text, whatever its name.
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (arg == "--content") {
            options.contentDir = value;
        } else if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--app-id") {
            applicationId = value;
        } else if (arg == "--timeout") {
            options.levelOptions.timeout = std::strtod(value.c_str(), nullptr);
        } else if (arg == "--retries") {
            options.levelOptions.retryCount = std::atoi(value.c_str());
        } else {
            return Usage();
        }
    }
    // The application id has a default, so it is empty here only when --app-id was given an empty
    // value.
    if (options.contentDir.empty() || options.outDir.empty() || applicationId.empty())
        return Usage();

    const std::string key = EncryptedBundleUtils::KeyFor(applicationId);
    if (key.empty())
        return 1;
    // XOR undoes itself, so the decrypting routine also scrambles: 0x41 ^ 0x13 = 0x52, and 0x52 ^
    // 0x13 = 0x41. The bytes change in place, and the callback holds its own copy of the key.
    options.scramble = [key](std::vector<std::uint8_t>& bytes) {
        EncryptedBundleUtils::DecryptXOR(bytes, key);
    };

    const platform::ContentPackResult result = platform::PackContent(options);
    // Errors are printed before ok is tested, so they reach stderr whichever way the result goes.
    for (const auto& error : result.errors)
        std::fprintf(stderr, "content: error: %s\n", error.c_str());
    if (!result.ok)
        return 1;
    std::printf("content: %zu assets, %zu bundles -> %s\n", result.catalogue.assets.size(),
                result.catalogue.bundles.size(), options.outDir.string().c_str());
    return 0;
}

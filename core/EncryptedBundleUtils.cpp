/*
 * Derives a text key from the application identifier and XORs byte arrays with it in place. The
 * one-argument DecryptXOR takes its key from Key(), which reuses one cached key until the
 * identifier changes.
 */
#include "core/EncryptedBundleUtils.h"

#include "platform/device/Device.h"
#include "platform/log/Log.h"

#include <openssl/evp.h>

namespace {

constexpr std::size_t KEY_LENGTH = 32;

struct KeyCache {
    std::string applicationId;
    std::string key;
    bool valid = false;
};

KeyCache& Cache() {
    static KeyCache cache;
    return cache;
}

} // namespace

std::string EncryptedBundleUtils::KeyFor(const std::string& applicationId) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 gives 16 bytes, and two hex digits for each make the 32 characters. On failure the key
    // is empty, which DecryptXOR takes as nothing to do.
    if (EVP_Digest(applicationId.data(), applicationId.size(), digest, &length, EVP_md5(), nullptr) != 1 ||
        std::size_t(length) * 2 != KEY_LENGTH) {
        platform::Log::Error("asset", "MD5 digest of the application identifier failed");
        return {};
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string key;
    key.reserve(KEY_LENGTH);
    for (unsigned int i = 0; i < length; ++i) {
        key.push_back(HEX[digest[i] >> 4]);
        key.push_back(HEX[digest[i] & 0x0F]);
    }
    return key;
}

const std::string& EncryptedBundleUtils::Key() {
    KeyCache& cache = Cache();
    const std::string& id = platform::Device::ApplicationId();
    // The valid flag forces the first computation even for an empty identifier, which would equal
    // the fresh cache's empty string.
    if (!cache.valid || cache.applicationId != id) {
        cache.applicationId = id;
        cache.key = KeyFor(id);
        cache.valid = true;
    }
    return cache.key;
}

void EncryptedBundleUtils::DecryptXOR(std::span<std::uint8_t> bytes, const std::string& key) {
    // The key test also keeps i % key.size() from dividing by zero.
    if (bytes.empty() || key.empty())
        return;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= std::uint8_t(key[i % key.size()]);
}

std::vector<std::uint8_t>& EncryptedBundleUtils::DecryptXOR(std::vector<std::uint8_t>& bytes) {
    DecryptXOR(std::span<std::uint8_t>(bytes), Key());
    return bytes;
}

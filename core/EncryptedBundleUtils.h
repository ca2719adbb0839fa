#pragma once
// The repeating-key XOR that scrambles the shipped level bundles. The key is never stored: it is the 32
// ASCII bytes of the upper-case hexadecimal MD5 digest of the application identifier.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class EncryptedBundleUtils {
public:
    // Byte i ^= key[i % 32], in place, with the key of Device::ApplicationId(); returns the same array. An
    // empty array is returned unchanged. Applying it twice gives the starting bytes back.
    static std::vector<std::uint8_t>& DecryptXOR(std::vector<std::uint8_t>& bytes);
    static void DecryptXOR(std::span<std::uint8_t> bytes, const std::string& key);

    // The key for the current application identifier (computed once per identifier).
    static const std::string& Key();
    // The key for `applicationId`: upper-case hex MD5, 32 characters.
    static std::string KeyFor(const std::string& applicationId);
};

/*
 * Checks how the scrambling key is derived from the application id and how the XOR pass applies
 * it. The key follows a static device setting, which the tests change and TearDown puts back.
 */
#include "core/EncryptedBundleUtils.h"
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

class EncryptedBundleUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Device::ResetForTests(); }
};

TEST_F(EncryptedBundleUtilsTest, TheKeyIsTheUpperCaseHexMd5OfTheApplicationId) {
    struct Case {
        const char* applicationId;
        const char* key;
    } cases[] = {
        {"abc", "900150983CD24FB0D6963F7D28E17F72"}, // the MD5 test vector
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {platform::Device::kDefaultApplicationId, "5A99286733121FFFC7B529B88782EEDE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptedBundleUtils::KeyFor(c.applicationId), c.key) << c.applicationId;
        // The key follows the device setting, also when it changes after a first use.
        platform::Device::SetApplicationId(c.applicationId);
        EXPECT_EQ(EncryptedBundleUtils::Key(), c.key) << c.applicationId;
    }
}

TEST_F(EncryptedBundleUtilsTest, XorRepeatsTheKeyEvery32BytesAndUndoesItself) {
    // DecryptXOR takes no key argument; it uses the key of the current application id, so the id
    // has to be set first.
    platform::Device::SetApplicationId("abc");
    const std::string key = "900150983CD24FB0D6963F7D28E17F72";

    // One byte more than the 32 character key, which is the shortest input that shows the key
    // starting over.
    std::vector<std::uint8_t> bytes(33);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t(0));
    const auto original = bytes;
    auto& returned = EncryptedBundleUtils::DecryptXOR(bytes);
    EXPECT_EQ(&returned, &bytes) << "unscrambled in place";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], std::uint8_t(original[i] ^ std::uint8_t(key[i % 32]))) << "byte " << i;
    // The first key character is '9', 0x39, so the value 0x20 becomes 0x19.
    EXPECT_EQ(bytes[32], std::uint8_t(32 ^ '9')) << "byte 32 uses key byte 0";

    EncryptedBundleUtils::DecryptXOR(bytes);
    EXPECT_EQ(bytes, original) << "twice is the identity";

    std::vector<std::uint8_t> empty;
    EXPECT_TRUE(EncryptedBundleUtils::DecryptXOR(empty).empty());
}

} // namespace

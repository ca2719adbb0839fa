/*
 * Packs small JSON levels into scrambled bundles in temporary folders, loads them through the
 * asset system by address, and checks caching, unloading, failures, retries and timeouts. Control
 * runs from PackLevels, which writes, packs and initialises, to a load that makes progress only
 * while frames are pumped or a synchronous wait is running. Failure tests then swap the request
 * transport or damage the packed files before loading. The asset system, the bundle cache and the
 * device settings are static, so each test, and each case in several loops, starts by resetting
 * them.
 */
#include "core/EncryptedBundleResource.h"
#include "core/EncryptedBundleProvider.h"
#include "platform/asset/Assets.h"
#include "platform/asset/Bundle.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/util/ContentPaths.h"
#include "support/AssetTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include <algorithm>
#include <functional>

using namespace platform;
using nlohmann::json;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class EncryptedBundleResourceTest : public ::testing::Test {
protected:
    // Loops over cases call this again in the middle of a test to reset the static state. The
    // temporary folders and m_templateLoads are not reset by it, so files are overwritten in place
    // and the count keeps growing.
    void SetUp() override {
        Log::SetConsole(false);
        Assets::ResetForTests();
        EncryptedBundleResource::ResetForTests();
        Device::ResetForTests();
        // The provider must be known before a catalogue that names it is used, so it is registered
        // right after the resets and before any PackLevels.
        EncryptedBundleProvider::Register();
        // emplace destroys a loader left from an earlier SetUp before it makes the new one, so
        // repeated calls never hold two.
        m_templates.emplace("template", assettest::CountingJsonLoader(m_templateLoads));
    }
    void TearDown() override {
        Log::SetConsole(true);
        // The scoped loader goes before the asset system is reset, in the reverse order of SetUp.
        m_templates.reset();
        Assets::ResetForTests();
        EncryptedBundleResource::ResetForTests();
        Device::ResetForTests();
    }

public:
    // Packs one level file per name as the content tool does and initialises the asset system on it.
    void PackLevels(const std::vector<std::string>& names, const BundleOptions& options = {},
                    const std::string& scrambleFor = Device::kDefaultApplicationId) {
        for (const auto& name : names)
            assettest::WriteText(m_content / ("levels/" + name + ".json"), json{{"name", name}}.dump());
        // The bundles are scrambled for scrambleFor, while loading uses the device's own
        // application id. Passing a different id therefore gives a bundle this device can't
        // unscramble.
        assettest::Pack(m_content.Path(), m_out.Path(), EncryptedBundleProvider::NAME, options, scrambleFor);
        Initialize();
    }
    void Initialize() {
        auto init = Assets::InitializeAsync(m_out.Path());
        Assets::Pump(FRAME);
        // A fatal assertion in a helper leaves only the helper: the calling test is marked failed
        // but carries on, so later errors may just follow from this one.
        ASSERT_TRUE(init->Succeeded()) << init->Error();
    }
    std::shared_ptr<AsyncOp<json>> LoadNow(const std::string& address, int maxFrames = 50, float dt = FRAME) {
        auto op = Assets::LoadAsync<json>(address);
        // Pumping stops after maxFrames even if the load hasn't finished, so callers have to check
        // the status of the returned operation.
        assettest::PumpUntilDone(op, maxFrames, dt);
        return op;
    }
    std::filesystem::path BundleFile(const std::string& name) {
        return m_out / ("bundles/" + name + ".bundle");
    }

    assettest::TempDir m_content, m_out;
    int m_templateLoads = 0;
    // Registered after the reset, which puts the loaders back to the built-in ones.
    std::optional<assettest::ScopedLoader> m_templates;
};

TEST_F(EncryptedBundleResourceTest, TheLevelPackedByTheBuildLoadsByAddressAfterOnePump) {
    // Uses the content folder made by the build, not one packed here, so this test needs the
    // content to have been built first.
    auto init = Assets::InitializeAsync(platform::BuildContentDir());
    Assets::Pump(FRAME);
    ASSERT_TRUE(init->Succeeded()) << init->Error();
    ASSERT_EQ(Assets::GetCatalogue()->FindBundle("level-0-0")->provider, EncryptedBundleProvider::NAME);

    auto level = Assets::LoadAsync<json>("level-0-0");
    // A load must not complete inside the call that starts it; the caller gets the operation first
    // and the result with the next pump.
    EXPECT_FALSE(level->IsDone());
    Assets::Pump(FRAME);
    ASSERT_TRUE(level->Succeeded()) << level->Error();
    EXPECT_EQ((*level->Result())["name"], "level-0-0");
    const auto cached = EncryptedBundleResource::CachedAddresses();
    ASSERT_EQ(cached.size(), 1u);
    // Entries are keyed by the full file URL. rfind with position 0 can match only at the start,
    // so this is a prefix test.
    EXPECT_EQ(cached[0].rfind("file:///", 0), 0u) << cached[0];
    EXPECT_NE(cached[0].find("bundles/level-0-0.bundle"), std::string::npos) << cached[0];
}

TEST_F(EncryptedBundleResourceTest, ALiveBundleIsReusedAndAnUnloadedOneIsReadAgain) {
    PackLevels({"level-1-0"});
    auto first = LoadNow("level-1-0");
    ASSERT_TRUE(first->Succeeded()) << first->Error();
    EXPECT_EQ(Bundle::MemoryLoadCount(), 1);

    // Released, the level's bundle stays loaded in the cache: the next load fetches it but reads no memory.
    Assets::Release(first);
    EXPECT_FALSE(Assets::IsLoaded("level-1-0"));
    auto second = LoadNow("level-1-0");
    ASSERT_TRUE(second->Succeeded()) << second->Error();
    EXPECT_EQ(Bundle::MemoryLoadCount(), 1);
    // The released asset itself was dropped, so the template loader ran again although the
    // bundle's memory was not read a second time.
    EXPECT_EQ(m_templateLoads, 2);

    // Once the asset system unloaded it, its cache entry is dead: dropped, and the bundle is read again.
    ASSERT_TRUE(Assets::UnloadBundle("level-1-0"));
    EXPECT_FALSE(Assets::IsLoaded("level-1-0"));
    EXPECT_EQ(EncryptedBundleResource::CachedAddresses().size(), 1u)
        << "the dead entry stays until the next use";
    auto third = LoadNow("level-1-0");
    ASSERT_TRUE(third->Succeeded()) << third->Error();
    // The count goes from 1 to 2 because a dead entry can't be reused, and the reload replaces
    // that entry instead of adding another.
    EXPECT_EQ(Bundle::MemoryLoadCount(), 2);
    EXPECT_EQ(EncryptedBundleResource::CachedAddresses().size(), 1u);
    EXPECT_EQ((*third->Result())["name"], "level-1-0");
}

TEST_F(EncryptedBundleResourceTest, ClearLevelBundleUnloadsTheFirstCachedBundleEndingWithTheName) {
    // Cache order is load order: "hard-level-1-0" first, so it is the first match for "level-1-0".
    const std::vector<std::string> levels = {"hard-level-1-0", "level-1-0", "level-11-0", "level-2-0"};
    PackLevels(levels);
    // The operations are kept and not released, so the clears below act on bundles whose levels
    // are still held.
    std::vector<std::shared_ptr<AsyncOp<json>>> held;
    for (const auto& level : levels) {
        held.push_back(LoadNow(level));
        ASSERT_TRUE(held.back()->Succeeded()) << held.back()->Error();
    }
    // The same name is cleared three times on purpose. The first call takes "hard-level-1-0",
    // which also ends with "level-1-0" and was cached earlier; the second takes "level-1-0"
    // itself; the third finds nothing left. Matching is case-sensitive, so "LEVEL-2-0" changes
    // nothing.
    struct Step {
        const char* clear;
        std::vector<bool> loadedAfter; // per level above
    } steps[] = {
        {"level-9-9", {true, true, true, true}},   {"level-1-0", {false, true, true, true}},
        {"level-1-0", {false, false, true, true}}, {"level-1-0", {false, false, true, true}},
        {"level-1", {false, false, true, true}}, // inside "level-11-0", but no name ends with it
        {"LEVEL-2-0", {false, false, true, true}}, {"level-2-0", {false, false, true, false}},
    };
    for (const auto& step : steps) {
        EncryptedBundleResource::ClearLevelBundle(step.clear);
        for (std::size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ(Assets::IsLoaded(levels[i]), step.loadedAfter[i])
                << "after " << step.clear << ": " << levels[i];
    }
    // Three of the four were cleared, which leaves "level-11-0". Unlike a bundle unloaded through
    // the asset system, a cleared one loses its cache entry at once.
    EXPECT_EQ(EncryptedBundleResource::CachedAddresses().size(), 1u);

    // A cleared level loads fresh from its file.
    const int before = Bundle::MemoryLoadCount();
    ASSERT_TRUE(LoadNow("level-1-0")->Succeeded());
    EXPECT_EQ(Bundle::MemoryLoadCount(), before + 1);
}

TEST_F(EncryptedBundleResourceTest, ABrokenBundleGivesAFailureRecordAndNoCrash) {
    struct Case {
        const char* name;
        const char* scrambleFor;
        std::function<void(EncryptedBundleResourceTest&)> damage;
        std::string reason; // in the op's error or the log
    } cases[] = {
        {"flipped byte", Device::kDefaultApplicationId,
         [](EncryptedBundleResourceTest& t) {
             auto bytes = assettest::ReadBytes(t.BundleFile("level-1-0"));
             // Changes a single bit in the middle of the file and keeps its length, so only a
             // comparison of the contents can notice it.
             bytes[bytes.size() / 2] ^= 0x10;
             assettest::WriteBytes(t.BundleFile("level-1-0"), bytes);
         },
         "differs from the expected"},
        {"truncated", Device::kDefaultApplicationId,
         [](EncryptedBundleResourceTest& t) {
             auto bytes = assettest::ReadBytes(t.BundleFile("level-1-0"));
             // Ten bytes are fewer than the header needs, so the load has to stop before it reads
             // any header field.
             bytes.resize(10);
             assettest::WriteBytes(t.BundleFile("level-1-0"), bytes);
         },
         "shorter than the header"},
        {"scrambled for another application", "com.other.game", [](EncryptedBundleResourceTest&) {},
         "wrong magic"},
        {"no request options", Device::kDefaultApplicationId,
         [](EncryptedBundleResourceTest& t) {
             auto bytes = assettest::ReadBytes(t.m_out / "catalogue.json");
             auto catalogue = json::parse(bytes.begin(), bytes.end());
             catalogue["bundles"]["level-1-0"].erase("options");
             assettest::WriteText(t.m_out / "catalogue.json", catalogue.dump());
             // The catalogue was already read when the levels were packed, so the edited one takes
             // effect only after initialising again.
             t.Initialize();
         },
         "Invalid path in AssetBundleProvider: '"},
    };
    // The case without request options has to stay last: the check after the loop loads once more
    // from the state that case leaves behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PackLevels({"level-1-0"}, {}, c.scrambleFor);
        c.damage(*this);
        // Capturing starts after packing and damaging, so a reason found in the log comes from the
        // load itself.
        LogCapture log;
        std::shared_ptr<AsyncOp<json>> op;
        ASSERT_NO_THROW(op = LoadNow("level-1-0"));
        EXPECT_EQ(op->Status(), AsyncStatus::Failed);
        EXPECT_NE(op->Error().find("Cannot load asset 'level-1-0'"), std::string::npos) << op->Error();
        EXPECT_TRUE(op->Error().find(c.reason) != std::string::npos || log.Contains(c.reason)) << op->Error();
        EXPECT_FALSE(Assets::IsLoaded("level-1-0"));
        // A bundle that failed to load must leave no entry, or a later load could take it for a
        // live one.
        EXPECT_TRUE(EncryptedBundleResource::CachedAddresses().empty());
    }
    // The invalid-path failure names the path exactly.
    EXPECT_NE(LoadNow("level-1-0")
                  ->Error()
                  .find("Invalid path in AssetBundleProvider: '" +
                        std::filesystem::absolute(BundleFile("level-1-0")).string() + "'."),
              std::string::npos);
}

TEST_F(EncryptedBundleResourceTest, FailedRequestsAreRetriedUpToTheRetryCountThenReported) {
    struct Case {
        int retryCount;
        WebRequestResultKind kind;
        long code;
        int expectedRetries;
    } cases[] = {
        {2, WebRequestResultKind::ConnectionError, 0, 2},
        {0, WebRequestResultKind::ConnectionError, 0, 0},
        {2, WebRequestResultKind::ProtocolError, 503, 2},
        {2, WebRequestResultKind::ProtocolError, 404, 0}, // a missing file does not come back by asking again
    };
    // With a retry count of 2, a lost connection or a 503 is tried three times in all. A 404 is
    // tried once whatever the count, and a count of 0 also means a single attempt.
    for (const auto& c : cases) {
        SCOPED_TRACE("retry count " + std::to_string(c.retryCount) + ", code " + std::to_string(c.code));
        SetUp();
        BundleOptions options;
        options.retryCount = c.retryCount;
        PackLevels({"level-1-0"}, options);
        auto transport = std::make_shared<assettest::FunctionTransport>([&c](WebRequest& request) {
            request.Fail(c.kind, "Cannot connect to destination host", c.code);
        });
        // Set after PackLevels has initialised the asset system, so the catalogue loads normally
        // and only the requests made from here on fail.
        Assets::RequestQueue().SetTransport(transport);
        LogCapture log;
        auto op = LoadNow("level-1-0");

        std::vector<std::string> retries;
        for (const auto& line : log.Lines())
            if (line.text.rfind("Web request failed, retrying (", 0) == 0)
                retries.push_back(line.text);
        // Fatal on purpose, because the loop below indexes retries up to the expected number.
        ASSERT_EQ(int(retries.size()), c.expectedRetries);
        for (int i = 0; i < c.expectedRetries; ++i) {
            const std::string head = "Web request failed, retrying (" + std::to_string(i + 1) + "/" +
                                     std::to_string(c.retryCount) +
                                     ")...\nCannot connect to destination host";
            EXPECT_EQ(retries[i].rfind(head, 0), 0u) << retries[i];
        }
        // The transport fails a request the first time it is advanced, so advances equals the
        // number of attempts: the first one plus the retries.
        EXPECT_EQ(transport->advances, c.expectedRetries + 1);
        ASSERT_EQ(op->Status(), AsyncStatus::Failed);
        EXPECT_NE(op->Error().find("Unable to load asset bundle from : file:///"), std::string::npos)
            << op->Error();
        EXPECT_NE(op->Error().find("Cannot connect to destination host"), std::string::npos) << op->Error();
    }
}

TEST_F(EncryptedBundleResourceTest, AFailedLoadOfACachedVersionClearsItAndThenRetriesOrFails) {
    const std::string fromCache =
        "Web request failed to load from cache. The cached AssetBundle will be cleared "
        "from the cache and re-downloaded. Retrying...\nCannot connect";
    struct Case {
        int retryCount;
        int expectedRetryLines; // besides the one cache line; the second attempt is made either way
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("retry count " + std::to_string(c.retryCount));
        SetUp();
        BundleOptions options;
        // The hash is the version under which the bundle is remembered; the load below stores "v1"
        // in the version cache.
        options.hash = "v1";
        options.retryCount = c.retryCount;
        PackLevels({"level-1-0"}, options);
        ASSERT_TRUE(LoadNow("level-1-0")->Succeeded());
        EXPECT_TRUE(BundleVersionCache::IsVersionCached("level-1-0", "v1"));
        // Without this the live bundle would be reused and the second load would never reach the
        // failing transport.
        EncryptedBundleResource::ClearLevelBundle("level-1-0");

        auto transport = std::make_shared<assettest::FunctionTransport>([](WebRequest& request) {
            request.Fail(WebRequestResultKind::ConnectionError, "Cannot connect to destination host");
        });
        Assets::RequestQueue().SetTransport(transport);
        LogCapture log;
        auto op = LoadNow("level-1-0");
        ASSERT_EQ(op->Status(), AsyncStatus::Failed);
        int cacheLines = 0, retryLines = 0;
        for (const auto& line : log.Lines()) {
            // The comparison yields 0 or 1, so each line that starts with the text adds one.
            cacheLines += line.text.rfind(fromCache, 0) == 0;
            retryLines += line.text.rfind("Web request failed, retrying (1/1)...", 0) == 0;
        }
        EXPECT_EQ(cacheLines, 1);
        EXPECT_EQ(retryLines, c.expectedRetryLines);
        // Two attempts in both cases. With a retry count of 1, the attempt that follows clearing
        // the cached version uses up that retry; with 0 it is made all the same.
        EXPECT_EQ(transport->advances, 2);
        EXPECT_FALSE(BundleVersionCache::IsVersionCached("level-1-0", "v1"));
    }
}

TEST_F(EncryptedBundleResourceTest, ARequestWithoutByteProgressTimesOut) {
    enum class Transport { Stall, Trickle };
    // For the stalled cases one limit decides each time. Seven frames of 0.5 s make 3.5 s, well
    // past the timeout, so there the frame count held the abort back. Eight frames of 0.125 s make
    // exactly 1 s, so there the time did. Both steps are exact in binary, so the sums don't round.
    struct Case {
        const char* name;
        Transport transport;
        float dt;
        int expectedPumps; // pumps until the op is done
        bool succeeds;
    } cases[] = {
        // Timeout 1 s: at 0.5 s a frame the timer is reached early, but more than 5 frames must pass too.
        {"stall, long frames", Transport::Stall, 0.5f, 7, false},
        {"stall, short frames", Transport::Stall, 0.125f, 8, false},
        // One byte a frame for far longer than the timeout: never aborted.
        {"trickle", Transport::Trickle, 0.5f, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        BundleOptions options;
        options.timeout = 1.0;
        PackLevels({"level-1-0"}, options);
        const auto file = assettest::ReadBytes(BundleFile("level-1-0"));
        auto transport = std::make_shared<assettest::FunctionTransport>([&](WebRequest& request) {
            // Returning without touching the request leaves it pending with no bytes received.
            if (c.transport == Transport::Stall)
                return;
            // The bytes received so far are the offset of the next one, so the transport needs no
            // counter of its own.
            const std::size_t got = request.DownloadedBytes();
            request.SetExpectedBytes(file.size());
            request.Receive(std::span<const std::uint8_t>(file).subspan(got, 1));
            if (got + 1 == file.size())
                request.Succeed();
        });
        Assets::RequestQueue().SetTransport(transport);
        auto op = Assets::LoadAsync<json>("level-1-0");
        // The trickle needs one pump for each byte, so the packed file has to stay within 500
        // bytes or the operation won't be done here.
        const int pumps = assettest::PumpUntilDone(op, 500, c.dt);
        ASSERT_TRUE(op->IsDone());
        EXPECT_EQ(op->Succeeded(), c.succeeds) << op->Error();
        if (c.expectedPumps > 0) {
            EXPECT_EQ(pumps, c.expectedPumps);
        }
        if (!c.succeeds) {
            EXPECT_NE(op->Error().find("Unable to load asset bundle from : "), std::string::npos)
                << op->Error();
            EXPECT_NE(op->Error().find("Request timeout"), std::string::npos) << op->Error();
        } else {
            EXPECT_EQ(pumps, int(file.size()));
        }
    }
}

TEST_F(EncryptedBundleResourceTest, TheSynchronousWaitFinishesTheLoadAndIsBoundedByTheTimeout) {
    BundleOptions options;
    // Kept short because the second wait below ends only when this timeout is reached.
    options.timeout = 0.05;
    PackLevels({"level-1-0", "level-2-0"}, options);

    auto level = Assets::LoadAsync<json>("level-1-0");
    // No frame is pumped here: the wait itself drives the load to its end.
    EXPECT_TRUE(Assets::WaitForCompletion(level));
    ASSERT_TRUE(level->Succeeded()) << level->Error();
    EXPECT_EQ((*level->Result())["name"], "level-1-0");

    Assets::RequestQueue().SetTransport(std::make_shared<assettest::FunctionTransport>([](WebRequest&) {}));
    // A level not loaded before, so that the load must issue a request and meet the stalled
    // transport.
    auto stalled = Assets::LoadAsync<json>("level-2-0");
    // True means only that the operation has finished; the status tells that it failed.
    EXPECT_TRUE(Assets::WaitForCompletion(stalled));
    EXPECT_EQ(stalled->Status(), AsyncStatus::Failed);
    EXPECT_NE(stalled->Error().find("Request timeout"), std::string::npos) << stalled->Error();
}

} // namespace

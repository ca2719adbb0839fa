/*
 * Runs the asset layer against small packed folders in temporary directories and checks when loads
 * finish, what they hold and how they fail. A request returns an operation that is still in
 * progress; a later Assets::Pump, or WaitForCompletion, finishes it and runs its callbacks, so the
 * tests look at an operation on both sides of a pump. The Assets calls are static and share one
 * state across tests, which is why it is reset before and after use. The fixture packs its
 * content, deletes one packed file and initializes from the result; the catalogue test writes its
 * own catalogue files instead.
 */
#include "platform/asset/Assets.h"
#include "platform/asset/Bundle.h"
#include "platform/log/Log.h"
#include "support/AssetTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

using namespace platform;
using assettest::TempDir;
using nlohmann::json;

namespace {

// A packed content folder with loose files of several types and one plain level bundle.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // The order matters: the reset comes before the loader is registered, and the content is
        // packed before initialization reads the catalogue.
        Assets::ResetForTests();
        // Levels are catalogued as templates, so this loader turns level-1-0 into json and counts
        // how often it really runs.
        m_templates.emplace("template", assettest::CountingJsonLoader(m_templateLoads));
        assettest::WriteText(m_content / "config/game-config.json", R"({"lives": 3})");
        assettest::WriteText(m_content / "config/broken-config.json", R"({"lives": 3})");
        assettest::WriteText(m_content / "scenes/game-scene.json", R"({"name": "game"})");
        assettest::WriteText(m_content / "notes/credits.txt", "made with care");
        assettest::WriteText(m_content / "levels/level-1-0.json", R"({"name": "level-1-0"})");
        BundleOptions options;
        // Zero retries leave a bundle read with a single attempt.
        options.retryCount = 0;
        assettest::Pack(m_content.Path(), m_out.Path(), PlainBundleProvider::NAME, options, std::nullopt);
        // Broken after packing: the catalogue names it, the file is gone.
        std::filesystem::remove(m_out / "loose/config/broken-config.json");
        // Initialization is an operation like a load and needs a pump to finish. A fatal assertion
        // in SetUp also keeps the test body from running on a catalogue that did not load.
        auto init = Assets::InitializeAsync(m_out.Path());
        Assets::Pump(0.016f);
        ASSERT_TRUE(init->Succeeded()) << init->Error();
    }
    void TearDown() override {
        // Dropped before the reset: left to the fixture's destructor, the scoped loader would end
        // only after the built-in loaders had been put back.
        m_templates.reset();
        Assets::ResetForTests();
        Log::SetConsole(true);
    }

    TempDir m_content, m_out;
    // Declared before m_templates and so destroyed after it, because the loader counts into this
    // variable.
    int m_templateLoads = 0;
    // Registered after the reset, which puts the loaders back to the built-in ones.
    std::optional<assettest::ScopedLoader> m_templates;
};

TEST_F(AssetsTest, LoadsCompleteInTheNextPumpAsOnTheDevice) {
    // A loose file and a bundle entry alike: not done in the requesting frame, done in the next pump.
    auto config = Assets::LoadAsync<json>("game-config");
    auto level = Assets::LoadAsync<json>("level-1-0");
    EXPECT_EQ(config->Status(), AsyncStatus::InProgress);
    EXPECT_EQ(level->Status(), AsyncStatus::InProgress);

    // Lives outside the callback so that the operation requested there still has a holder when the
    // pump returns.
    std::shared_ptr<AsyncOp<json>> chained;
    // Runs inside the pump that also delivers level-1-0, so the address is arriving or has just
    // arrived when it is asked for again.
    config->OnCompleted([&] { chained = Assets::LoadAsync<json>("level-1-0"); });
    Assets::Pump(0.016f);
    ASSERT_TRUE(config->Succeeded()) << config->Error();
    ASSERT_TRUE(level->Succeeded()) << level->Error();
    EXPECT_EQ((*config->Result())["lives"], 3);
    EXPECT_EQ((*level->Result())["name"], "level-1-0");
    EXPECT_EQ(config->Progress(), 1.0f);

    // Asked for inside a completion of this pump, even for an asset arriving in it: the next pump.
    ASSERT_TRUE(chained);
    // Completing at once for an asset already in memory would break this: callers may rely on
    // having a frame to attach callbacks.
    EXPECT_FALSE(chained->IsDone());
    Assets::Pump(0.016f);
    ASSERT_TRUE(chained->Succeeded());
    // Compares the pointers, not the JSON behind them, so an equal second copy would fail.
    EXPECT_EQ(chained->Result(), level->Result()) << "one loaded object shared by its holders";

    // A completion callback added after completion runs at once.
    bool ran = false;
    config->OnCompleted([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// Each case fails at a different stage: the address lookup, the type check, the loader lookup and
// the file read. broken-config is still catalogued, so it gets past the lookup and fails with "no
// file" rather than "no asset at this address".
TEST_F(AssetsTest, FailuresCompleteInAPumpWithAReasonAndNeverThrow) {
    struct Case {
        const char* address;
        bool asText; // request a std::string instead of json
        const char* reason;
    } cases[] = {
        {"level-9-9", false, "no asset at this address"},
        {"game-config", true, "is not the requested type"},
        {"game-scene", false, "no loader registered for asset type 'scene'"},
        {"broken-config", false, "no file"},
    };
    for (const auto& c : cases) {
        // A new capture per case, so a line logged for an earlier case cannot satisfy the check
        // below.
        LogCapture log;
        std::shared_ptr<AsyncOpBase> op;
        // The two requests return unrelated shared_ptr types, so both are converted to the common
        // base for the conditional to compile.
        EXPECT_NO_THROW(op = c.asText
                                 ? std::shared_ptr<AsyncOpBase>(Assets::LoadAsync<std::string>(c.address))
                                 : std::shared_ptr<AsyncOpBase>(Assets::LoadAsync<json>(c.address)));
        // Even an unknown address is not reported in the requesting call, so callers handle
        // failure in one place, at completion.
        EXPECT_FALSE(op->IsDone()) << c.address;
        Assets::Pump(0.016f);
        EXPECT_EQ(op->Status(), AsyncStatus::Failed) << c.address;
        // The error has to carry both the address and the reason, since the caller may see nothing
        // but this text.
        EXPECT_NE(op->Error().find(c.address), std::string::npos) << op->Error();
        EXPECT_NE(op->Error().find(c.reason), std::string::npos) << op->Error();
        EXPECT_TRUE(log.Contains(c.reason)) << c.address;
        EXPECT_EQ(Assets::RefCount(c.address), 0) << "a failed load holds nothing: " << c.address;
    }
    // The caller's fallback still loads.
    auto fallback = Assets::LoadAsync<json>("level-1-0");
    Assets::Pump(0.016f);
    EXPECT_TRUE(fallback->Succeeded());
    // Bytes of a file in a folder without a type of its own.
    auto credits = Assets::LoadAsync<std::vector<std::uint8_t>>("credits");
    Assets::Pump(0.016f);
    ASSERT_TRUE(credits->Succeeded()) << credits->Error();
    EXPECT_EQ(std::string(credits->Result()->begin(), credits->Result()->end()), "made with care");
}

// Follows the count for one address: two handles give 2, releasing the first gives 1 however often
// it is repeated, and releasing by address gives 0 and unloads the asset.
TEST_F(AssetsTest, ReferencesAreCountedPerHandleAndSessionLoadsStay) {
    auto first = Assets::LoadAsync<json>("game-config");
    auto second = Assets::LoadAsync<json>("game-config");
    Assets::Pump(0.016f);
    EXPECT_EQ(Assets::RefCount("game-config"), 2);
    // Looking up a loaded asset takes no reference: the count was 2 before it, and one effective
    // release below still brings it to 1.
    EXPECT_EQ(Assets::GetLoaded<json>("game-config"), first->Result());
    EXPECT_EQ(Assets::GetLoaded<std::string>("game-config"), nullptr) << "wrong type reads null";

    Assets::Release(first);
    Assets::Release(first); // a handle releases once
    EXPECT_EQ(Assets::RefCount("game-config"), 1);
    EXPECT_TRUE(Assets::IsLoaded("game-config"));
    // The std::string picks the overload that drops one reference by address, without saying whose
    // handle it belonged to.
    Assets::Release(std::string("game-config"));
    EXPECT_FALSE(Assets::IsLoaded("game-config"));
    Assets::Release(second); // its reference went with the address release; nothing left to drop
    EXPECT_EQ(Assets::RefCount("game-config"), 0);

    // Load, unlike LoadAsync, keeps the asset for the session, so releasing its handle leaves it
    // in memory.
    auto session = Assets::Load<json>("game-config");
    Assets::Pump(0.016f);
    ASSERT_TRUE(session->Succeeded());
    Assets::Release(session);
    EXPECT_TRUE(Assets::IsLoaded("game-config")) << "a session load is never released";
}

// Covers both ways to give up a load before it arrives, for a loose file and for a bundle entry.
// The arriving asset must not stay in memory without a holder, yet must survive when another
// request still wants it.
TEST_F(AssetsTest, ALoadArrivingAfterItsRequesterLetGoIsReleased) {
    enum class LetGo { DropOp, ReleaseOp };
    struct Case {
        const char* address;
        LetGo how;
        bool anotherHolder;
    } cases[] = {
        {"game-config", LetGo::DropOp, false}, {"game-config", LetGo::ReleaseOp, false},
        {"level-1-0", LetGo::DropOp, false},   {"level-1-0", LetGo::ReleaseOp, false},
        {"level-1-0", LetGo::DropOp, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + (c.how == LetGo::DropOp ? " dropped" : " released") +
                     (c.anotherHolder ? " with another holder" : ""));
        auto gone = Assets::LoadAsync<json>(c.address);
        auto other = c.anotherHolder ? Assets::LoadAsync<json>(c.address) : nullptr;
        AsyncStatus goneStatus = AsyncStatus::InProgress;
        // The weak pointer keeps the callback from owning its own operation. A shared one would
        // keep it alive after gone.reset(), and the dropped case would no longer test a drop.
        gone->OnCompleted([&goneStatus, weak = std::weak_ptr<AsyncOp<json>>(gone)] {
            if (auto op = weak.lock())
                goneStatus = op->Status();
        });
        // Dropping destroys the last handle without telling Assets; releasing tells Assets while
        // the test still holds the handle.
        if (c.how == LetGo::DropOp) {
            gone.reset();
        } else {
            Assets::Release(gone);
        }
        Assets::Pump(0.016f);
        EXPECT_EQ(Assets::IsLoaded(c.address), c.anotherHolder);
        // With another holder the count is 1, not 2: the abandoned request leaves no reference
        // behind.
        EXPECT_EQ(Assets::RefCount(c.address), c.anotherHolder ? 1 : 0);
        // Nothing is left waiting on a released op; a dropped one is simply gone.
        EXPECT_EQ(goneStatus, c.how == LetGo::ReleaseOp ? AsyncStatus::Failed : AsyncStatus::InProgress);
        // The remaining reference goes here, so the next case for the same address starts with
        // nothing loaded.
        if (other)
            Assets::Release(other);
        EXPECT_FALSE(Assets::IsLoaded(c.address));
    }
}

TEST_F(AssetsTest, AnUnloadedBundleTakesItsAssetsAndIsReadAgainOnTheNextLoad) {
    auto level = Assets::LoadAsync<json>("level-1-0");
    Assets::Pump(0.016f);
    ASSERT_TRUE(level->Succeeded());
    EXPECT_EQ(Bundle::MemoryLoadCount(), 1);

    // The handle in level is still held, yet the asset goes: unloading a bundle overrides
    // reference counts. The second call returns false because no such bundle is loaded any more.
    EXPECT_TRUE(Assets::UnloadBundle("level-1-0"));
    EXPECT_FALSE(Assets::IsLoaded("level-1-0"));
    EXPECT_FALSE(Assets::UnloadBundle("level-1-0"));

    auto again = Assets::LoadAsync<json>("level-1-0");
    // Pumps until done because this test does not fix how many pumps a second read of the bundle
    // takes.
    assettest::PumpUntilDone(again);
    ASSERT_TRUE(again->Succeeded());
    EXPECT_EQ(Bundle::MemoryLoadCount(), 2);
    // The loader ran again too, so the second result was built anew from the bytes rather than
    // taken from a cache.
    EXPECT_EQ(m_templateLoads, 2);
}

// There is no pump in this test: waiting must finish the operation and run its callback by itself.
TEST_F(AssetsTest, WaitForCompletionFinishesWithinTheCall) {
    for (const char* address : {"game-config", "level-1-0", "level-9-9"}) {
        auto op = Assets::LoadAsync<json>(address);
        bool completed = false;
        op->OnCompleted([&] { completed = true; });
        // True means finished, not succeeded; the unknown address level-9-9 returns true as well
        // and shows its failure through Succeeded.
        EXPECT_TRUE(Assets::WaitForCompletion(op)) << address;
        EXPECT_TRUE(completed) << address;
        EXPECT_EQ(op->Succeeded(), std::string(address) != "level-9-9") << address << ": " << op->Error();
    }
}

// Uses no fixture, since initialization itself is meant to fail here. Each case writes one
// catalogue, or none, and expects an error that names the file and the exact place or reason.
TEST(AssetsInitTest, AMissingOrMalformedCatalogueFailsWithTheFileAndTheReason) {
    struct Case {
        const char* name;
        const char* catalogue; // null: no file
        const char* reason;
    } cases[] = {
        {"missing", nullptr, "no file"},
        {"not JSON", "{\"version\": 1, \"assets\": {", "parse error"},
        {"no version", R"({"assets": {}})", "version: expected 1"},
        {"unknown bundle",
         R"({"version": 1, "assets": {"a": {"type": "json", "bundle": "b", "entry": "a"}}})",
         "assets.a.bundle: unknown bundle 'b'"},
        {"path leaves the folder",
         R"({"version": 1, "assets": {"a": {"type": "json", "file": "../a.json"}}})",
         "leaves the catalogue folder"},
        {"unknown preload", R"({"version": 1, "assets": {}, "preload": ["x"]})",
         "preload[0]: unknown address 'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Assets::ResetForTests();
        TempDir dir;
        if (c.catalogue)
            assettest::WriteText(dir / "catalogue.json", c.catalogue);
        LogCapture log;
        auto init = Assets::InitializeAsync(dir.Path());
        // Requested while initialization is still pending. Some catalogues do list "a", but a
        // catalogue rejected as a whole serves none of its assets.
        auto load = Assets::LoadAsync<json>("a");
        EXPECT_FALSE(init->IsDone());
        Assets::Pump(0.016f);
        EXPECT_EQ(init->Status(), AsyncStatus::Failed);
        EXPECT_NE(init->Error().find((dir / "catalogue.json").string()), std::string::npos) << init->Error();
        EXPECT_NE(init->Error().find(c.reason), std::string::npos) << init->Error();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
        EXPECT_FALSE(Assets::IsInitialized());
        EXPECT_EQ(load->Status(), AsyncStatus::Failed) << "a load waiting for the catalogue fails with it";
    }
    // The last case leaves a failed initialization in the shared state, so it is reset for
    // whichever test runs next.
    Assets::ResetForTests();
}

} // namespace

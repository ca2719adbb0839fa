// The desktop remote configuration: a file stands for the server, answers come after the fetch latency,
// a failing server is a setting, and activated values are in force again at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/LocalRemoteConfigService.h"
#include "platform/sdk/Sdk.h"
#include "support/EngineFixture.h"

using namespace platform;
namespace fs = std::filesystem;

class LocalRemoteConfigServiceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = fs::temp_directory_path() / ("emberfall-remote-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "server.json") << R"({"SHOW_INTER_AT_LEVEL": 7})";
        settings.dataDir = dir;
        settings.remoteFile = (dir / "server.json").string();
        settings.remoteLatency = 0.5;
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineFixture::TearDown();
    }
    fs::path dir;
    SdkSettings settings;
};

TEST_F(LocalRemoteConfigServiceTest, FetchedValuesArriveAfterTheLatencyAndStayActivatedAcrossStarts) {
    Sdk::Configure(settings);
    {
        LocalRemoteConfigService service;
        int answers = 0;
        bool fetched = false;
        service.Fetch([&](bool ok) {
            ++answers;
            fetched = ok;
        });
        Step(20); // a third of a second
        EXPECT_EQ(answers, 0);
        Step(20);
        ASSERT_EQ(answers, 1);
        ASSERT_TRUE(fetched);
        service.Activate([](bool) {});
        EXPECT_EQ(service.GetValue("SHOW_INTER_AT_LEVEL").AsInt64(), 7);
    }
    // The next start, with the server gone: the values activated last time still read as fetched ones.
    settings.remoteFails = true;
    Sdk::Configure(settings);
    LocalRemoteConfigService next;
    bool fetched = true;
    next.Fetch([&](bool ok) { fetched = ok; });
    Step(40);
    EXPECT_FALSE(fetched);
    RemoteValue v = next.GetValue("SHOW_INTER_AT_LEVEL");
    EXPECT_EQ(v.source, RemoteValueSource::Remote);
    EXPECT_EQ(v.AsInt64(), 7);
}

// How the desktop services are set up: the runner's options and the data folder's settings file, and the
// event files they write, one a run with the oldest removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/app/RunnerOptions.h"
#include "platform/log/Log.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/SdkSettings.h"
#include "support/EngineFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
// Gives each test an empty folder of its own. The process id keeps test processes running at the
// same moment apart, and removing the folder first clears what an earlier process with the same id
// left behind.
fs::path FreshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("emberfall-sdk-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
} // namespace

TEST(ServiceOptionsTest, TheAdNetworkOptionsTakeAShareAndSecondsAndRefuseAnythingElse) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // What the parsed options must read back as when ok is true; refused rows never look at
        // them. -1 stands for an option that was not given, as in the second row, where the
        // latency stays unset.
        double fill, latency;
    } cases[] = {
        {{"emberfall", "--ads-fill", "0", "--ads-latency", "2.5"}, true, 0, 2.5},
        {{"emberfall", "--ads-fill", "0.25"}, true, 0.25, -1},
        {{"emberfall", "--ads-fill", "1.5"}, false, 0, 0},
        {{"emberfall", "--ads-fill", "-0.1"}, false, 0, 0},
        {{"emberfall", "--ads-fill", "nan"}, false, 0, 0},
        {{"emberfall", "--ads-fill", "half"}, false, 0, 0},
        {{"emberfall", "--ads-latency", "inf"}, false, 0, 0},
        {{"emberfall", "--ads-latency", "-1"}, false, 0, 0},
        {{"emberfall", "--ads-latency"}, false, 0, 0},
        {{"emberfall", "--remote-config", ""}, false, 0, 0},
    };
    for (auto& c : cases) {
        std::string error;
        // Unlike the argv of main, this array has no null after its last entry, so the count is
        // the one bound the parser has. The row that ends in "--ads-latency" depends on it.
        auto o = RunnerOptions::Parse(int(c.args.size()), c.args.data(), error);
        SCOPED_TRACE(c.args[1] + std::string(" ") + (c.args.size() > 2 ? c.args[2] : ""));
        ASSERT_EQ(bool(o), c.ok) << error;
        if (!o) {
            // A refusal must name the option at fault, so the message has to contain the first
            // argument after the program name.
            EXPECT_NE(error.find(c.args[1]), std::string::npos) << error;
            continue;
        }
        EXPECT_DOUBLE_EQ(o->adsFill.value_or(-1), c.fill);
        EXPECT_DOUBLE_EQ(o->adsLatency.value_or(-1), c.latency);
    }
}

TEST(ServiceSettingsFileTest, TheFileBesideTheProfileSetsTheServicesAndBadValuesKeepTheDefaults) {
    fs::path dir = FreshDir("settings");
    EXPECT_DOUBLE_EQ(SdkSettings::Load(dir).ads.fill, 1) << "no file: the defaults, every request filled";

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it. Two numbers lie out of range among good ones: each costs its own field
    // and leaves the rest of the file in force.
    std::ofstream(dir / SdkSettings::FILE_NAME) << R"({"ads": {"fill": 3, "latency": 1.5, "showFailure": -2},
        "consentRequired": true, "updateAvailable": true, "remoteFile": "/tmp/remote.json", "eventFilesKept": 2})";
    SdkSettings s = SdkSettings::Load(dir);
    EXPECT_DOUBLE_EQ(s.ads.fill, 1) << "a share is held to 0..1";
    EXPECT_DOUBLE_EQ(s.ads.latency, 1.5);
    EXPECT_DOUBLE_EQ(s.ads.showFailure, 0);
    EXPECT_TRUE(s.consentRequired);
    EXPECT_TRUE(s.updateAvailable);
    EXPECT_EQ(s.remoteFile, "/tmp/remote.json");
    EXPECT_EQ(s.eventFilesKept, 2);
    EXPECT_EQ(s.dataDir, dir);

    // Opening the file again empties it first. This time a value has the wrong type, and that
    // discards the whole file: the valid consentRequired is dropped too.
    std::ofstream(dir / SdkSettings::FILE_NAME) << R"({"ads": {"fill": "lots"}, "consentRequired": true})";
    LogCapture log;
    s = SdkSettings::Load(dir);
    EXPECT_FALSE(s.consentRequired) << "a broken file is the defaults, not half of it";
    EXPECT_TRUE(log.Contains(LogLevel::Error, SdkSettings::FILE_NAME));
    fs::remove_all(dir);
}

class EventJournalTest : public EngineFixture {};

TEST_F(EventJournalTest, EachRunWritesItsOwnFileAndOnlyTheNewestAreKept) {
    fs::path dir = FreshDir("journal");
    std::vector<fs::path> files;
    // Each pass creates and destroys a journal, which stands for one run of the program. With
    // three files kept, five runs leave numbers 3, 4 and 5.
    for (int run = 0; run < 5; ++run) {
        EventJournal journal(dir, 3);
        nlohmann::ordered_json params;
        // "b" goes in before "a" on purpose: a sorting JSON type would swap them, and the last
        // check would notice.
        params["b"] = 2;
        params["a"] = "one";
        journal.Append("analytics", "RUN_" + std::to_string(run), params);
        files.push_back(journal.File());
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "events"))
        left.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order. The zero-padded numbers make text order the same
    // as run order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"events-000003.jsonl", "events-000004.jsonl",
                                              "events-000005.jsonl"}));

    // The runs count from 0 and the files from 1, so the fifth file holds RUN_4.
    std::ifstream in(files.back());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto j = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(j["event"], "RUN_4");
    EXPECT_EQ(j["service"], "analytics");
    EXPECT_EQ(j["params"].dump(), R"({"b":2,"a":"one"})") << "parameters keep the order they were given in";
    fs::remove_all(dir);
}

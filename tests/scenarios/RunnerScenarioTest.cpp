// Runs the real game binary headless, as a player's machine would, and checks what it leaves behind.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/SqliteKvStore.h"
#include "platform/storage/Storage.h"

namespace fs = std::filesystem;

namespace {
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("emberfall-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
// The game's exit code; its console output goes to `output` when given.
int RunGame(const std::string& args, const std::string& env = "", const fs::path& output = "/dev/null") {
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " " + EMBERFALL_BINARY + " " +
                      args + " > " + output.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(RunnerScenarioTest, HeadlessRunWritesAPictureOfTheSceneAndAStateSummary) {
    fs::path dir = TempDir("shot");
    fs::path shot = dir / "out.png";
    fs::path state = dir / "state.json";
    ASSERT_EQ(RunGame("--headless --frames 120 --screenshot " + shot.string() + " --state-out " +
                      state.string() + " --data-dir " + (dir / "data").string()),
              0);
    SDL_Surface* img = IMG_Load(shot.string().c_str());
    ASSERT_NE(img, nullptr) << "a PNG was written";
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    // The picture is not one flat colour: the scene was drawn.
    auto* px = static_cast<uint32_t*>(rgba->pixels);
    size_t distinct = 0;
    uint32_t first = px[0];
    for (int i = 0; i < rgba->w * rgba->h; i += 97)
        distinct += px[i] != first;
    EXPECT_GT(distinct, 100u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);

    auto summary = nlohmann::json::parse(ReadAll(state));
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_TRUE(summary["errors"].empty()) << summary.dump();
    EXPECT_TRUE(summary.contains("objects"));
}

// Every picture the loading screen, the first level and its HUD ask for is in the art folder.
TEST(RunnerScenarioTest, ANormalRunOfTheFirstLevelFindsEveryPicture) {
    fs::path dir = TempDir("pictures");
    fs::path state = dir / "state.json";
    // Headless runs draw only the frames they capture: one of the loading screen, one of the level.
    ASSERT_EQ(RunGame("--headless --frames 400 --state-out " + state.string() + " --data-dir " +
                      (dir / "data").string() + " --screenshot " + (dir / "loading.png").string() +
                      " --screenshot-at 8 --screenshot " + (dir / "level.png").string() +
                      " --screenshot-at 390"),
              0);
    auto summary = nlohmann::json::parse(ReadAll(state));
    ASSERT_EQ(summary.value("scene", ""), "Game") << "the first level is being played: " << summary.dump();
    const std::string log = ReadAll(dir / "data" / "logs" / "emberfall.log");
    ASSERT_FALSE(log.empty());
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
}

TEST(RunnerScenarioTest, AGarbageStoreFileIsSetAsideAndTheRunGoesOn) {
    fs::path dir = TempDir("garbage");
    fs::path data = dir / "data";
    fs::create_directories(data);
    {
        std::ofstream junk(data / "profile.db", std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            junk.put(char((i * 131) & 0xff));
    }
    // The run goes on with a fresh store; the damaged one is an error, so a scripted run reports it.
    ASSERT_EQ(RunGame("--headless --frames 10 --data-dir " + data.string()), 1);
    bool setAside = false;
    for (auto& e : fs::directory_iterator(data))
        setAside |= e.path().filename().string().rfind("profile.db.corrupt-", 0) == 0;
    EXPECT_TRUE(setAside);
    std::string log = ReadAll(data / "logs" / "emberfall.log");
    EXPECT_NE(log.find("profile.db"), std::string::npos) << log;
}

TEST(RunnerScenarioTest, RunsEndingAtAnyMomentOfStartUpExitCleanly) {
    fs::path dir = TempDir("early");
    for (int frames : {0, 1, 3, 6, 12, 40})
        EXPECT_EQ(RunGame("--headless --frames " + std::to_string(frames) + " --data-dir " + dir.string()), 0)
            << frames;
}

TEST(RunnerScenarioTest, LevelOptionStartsTheNamedLevelWithTheHero) {
    fs::path dir = TempDir("level");
    fs::path state = dir / "state.json";
    ASSERT_EQ(RunGame("--headless --frames 150 --level training --state-out " + state.string() +
                      " --data-dir " + (dir / "data").string()),
              0);
    auto summary = nlohmann::json::parse(ReadAll(state));
    EXPECT_EQ(summary["scene"], "Game");
    EXPECT_EQ(summary["objects"].value("level-training", 0), 1) << summary["objects"].dump();
    ASSERT_TRUE(summary.contains("hero"));
    EXPECT_EQ(summary["hero"]["hp"], 200);
}

// The state summary and every trace line list the level's platforms: where each stands and what its kind
// keeps; the first Sky Ruins level's ferry runs its path from the start while the clouds wait untouched.
TEST(RunnerScenarioTest, TheStateSummaryAndTheTraceListThePlatformsAsTheyMove) {
    fs::path dir = TempDir("platforms");
    fs::path state = dir / "state.json", trace = dir / "trace.jsonl";
    ASSERT_EQ(RunGame("--headless --frames 200 --level 2/0 --state-out " + state.string() + " --trace " +
                      trace.string() + " --data-dir " + (dir / "data").string()),
              0);
    auto rowOf = [](const nlohmann::json& platforms, const std::string& name) {
        for (const nlohmann::json& row : platforms)
            if (row.value("name", "") == name)
                return row;
        return nlohmann::json();
    };
    auto summary = nlohmann::json::parse(ReadAll(state));
    ASSERT_TRUE(summary["platforms"].is_array()) << summary.dump();
    const nlohmann::json ferry = rowOf(summary["platforms"], "ferry");
    EXPECT_EQ(ferry.value("kind", ""), "path") << ferry.dump();
    EXPECT_TRUE(ferry.value("moving", false));
    EXPECT_TRUE(ferry.contains("y") && ferry.contains("node"));
    const nlohmann::json cloud = rowOf(summary["platforms"], "cloud-1");
    EXPECT_EQ(cloud.value("kind", ""), "collapsing") << cloud.dump();
    EXPECT_EQ(cloud.value("state", ""), "idle");
    EXPECT_TRUE(cloud.value("solid", false));

    std::vector<float> ferryX;
    std::istringstream lines(ReadAll(trace));
    for (std::string line; std::getline(lines, line);) {
        auto frame = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(frame.contains("platforms")) << line.substr(0, 200);
        const nlohmann::json row = rowOf(frame["platforms"], "ferry");
        if (row.is_object())
            ferryX.push_back(row.value("x", 0.f));
    }
    ASSERT_GE(ferryX.size(), 100u);
    EXPECT_GT(ferryX.back(), ferryX.front() + 1) << "the ferry's trace follows it along its path";
    EXPECT_FLOAT_EQ(ferryX.back(), ferry.value("x", 0.f)) << "the summary is the last frame's";
}

TEST(RunnerScenarioTest, TheFightKeySwingsTheEquippedWeaponOnThePracticeLevel) {
    fs::path dir = TempDir("practice");
    fs::path state = dir / "state.json";
    fs::path input = dir / "input.txt";
    std::ofstream(input) << "110 S down\n112 S up\n";
    ASSERT_EQ(RunGame("--headless --frames 120 --level practice --input " + input.string() + " --state-out " +
                      state.string() + " --data-dir " + (dir / "data").string()),
              0);
    auto summary = nlohmann::json::parse(ReadAll(state));
    ASSERT_TRUE(summary.contains("hero")) << summary.dump();
    EXPECT_EQ(summary["hero"]["weapon"], "weapon-dante-sword") << "the configured default of a fresh profile";
    EXPECT_EQ(summary["hero"]["state"], "Fight");
    EXPECT_GE(summary["objects"].value("damage-number", 0), 1) << "a dummy in reach shows the hit";
}

// The heart bubble at the start of 1-1 asks for a rewarded video the moment the running hero touches it;
// the game stands still for the video, and the move key held all along walks him on when it ends.
TEST(RunnerScenarioTest, AMoveKeyHeldThroughAPaidBubblesVideoWalksOnAfterIt) {
    fs::path dir = TempDir("held-key");
    fs::path state = dir / "state.json";
    fs::path input = dir / "input.txt";
    std::ofstream(input) << "100 Right down\n"; // never let go
    ASSERT_EQ(RunGame("--headless --frames 640 --level 0/1 --input " + input.string() + " --state-out " +
                      state.string() + " --data-dir " + (dir / "data").string()),
              0);
    auto summary = nlohmann::json::parse(ReadAll(state));
    ASSERT_TRUE(summary.contains("hero")) << summary.dump();
    const auto& shown = summary["ads"]["shown"];
    EXPECT_NE(std::find(shown.begin(), shown.end(), "WATCH_AD_INGAME_LIVE"), shown.end()) << shown.dump();
    EXPECT_FALSE(summary["ads"]["cardShowing"].get<bool>()) << "the video is over";
    EXPECT_GT(summary["hero"]["x"].get<float>(), 5) << "past the bubble at 3.2";
}

TEST(RunnerScenarioTest, BadOptionsAreRefusedWithAMessage) {
    EXPECT_NE(RunGame("--frames banana"), 0);
    EXPECT_EQ(RunGame("--help"), 0);
}

TEST(RunnerScenarioTest, BadRunnerInputsEndTheRunWithAMessageAndExitCodeTwo) {
    fs::path dir = TempDir("bad-inputs");
    const std::string data = " --data-dir " + (dir / "data").string();
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--size 100000x100000", "--size needs"},
        {"--input /dev/zero", "larger than"},
        {"--level 99/99", "no such level"},
        {"--level no-such-level", "no level file level-no-such-level.json"},
        {"--screenshot /proc/emberfall/shot.png", "/proc/emberfall/shot.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const fs::path out = dir / "out.txt";
        EXPECT_EQ(RunGame("--headless --frames 600 " + c.args + data, "", out), 2);
        const std::string text = ReadAll(out);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST(RunnerScenarioTest, VersionQuietConsoleAndTheLogsOfTheLastRuns) {
    fs::path dir = TempDir("console");
    const fs::path out = dir / "out.txt";
    ASSERT_EQ(RunGame("--version", "", out), 0);
    EXPECT_EQ(ReadAll(out), "Emberfall 0.1.0\n");

    const std::string data = " --data-dir " + (dir / "data").string();
    ASSERT_EQ(RunGame("--headless --frames 30" + data, "", out), 0);
    EXPECT_EQ(ReadAll(out).find("[INFO]"), std::string::npos) << "the console shows warnings and errors only";
    ASSERT_EQ(RunGame("--headless --frames 30 --verbose --seed 42" + data, "", out), 0);
    EXPECT_NE(ReadAll(out).find("Random seed 42"), std::string::npos);
    const fs::path logs = dir / "data" / "logs";
    EXPECT_NE(ReadAll(logs / "emberfall.log").find("Random seed 42"), std::string::npos);
    EXPECT_NE(ReadAll(logs / "emberfall.1.log").find("Random seed 1"), std::string::npos)
        << "the run before is kept, and a headless run without --seed uses 1";
}

TEST(RunnerScenarioTest, AHeadlessRunWithoutItsContentFailsAndSaysWhereItLooked) {
    fs::path dir = TempDir("no-content");
    const fs::path out = dir / "out.txt";
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + (dir / "data").string(),
                      "EMBERFALL_CONTENT_DIR=" + (dir / "missing").string(), out),
              1);
    const std::string text = ReadAll(out);
    EXPECT_NE(text.find("content was not found"), std::string::npos) << text;
    EXPECT_NE(text.find((dir / "missing").string()), std::string::npos) << text;

    // A window says so on screen and fails when it closes.
    const fs::path shot = dir / "window.png";
    EXPECT_EQ(RunGame("--frames 10 --screenshot " + shot.string() + " --data-dir " + (dir / "data").string(),
                      "EMBERFALL_CONTENT_DIR=" + (dir / "missing").string()),
              1);
    SDL_Surface* img = IMG_Load(shot.string().c_str());
    ASSERT_NE(img, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    auto* px = static_cast<uint32_t*>(rgba->pixels);
    size_t lit = 0; // pixels of the message on the plain screen
    for (int i = 0; i < rgba->w * rgba->h; ++i)
        lit += px[i] != px[0];
    EXPECT_GT(lit, 1000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
}

TEST(RunnerScenarioTest, AStoreWhoseFrontierIsTheSecondLevelStartsThatLevel) {
    fs::path dir = TempDir("second-level");
    fs::path data = dir / "data";
    fs::create_directories(data);
    {
        auto store = platform::SqliteKvStore::Open(data / platform::Storage::STORE_FILE_NAME);
        ASSERT_NE(store, nullptr);
        store->SetInt("map-level", 1); // the first level was won
    }
    fs::path state = dir / "state.json";
    ASSERT_EQ(
        RunGame("--headless --frames 240 --state-out " + state.string() + " --data-dir " + data.string()), 0);
    auto summary = nlohmann::json::parse(ReadAll(state));
    EXPECT_EQ(summary["scene"], "Game");
    EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump();
    ASSERT_TRUE(summary.contains("level")) << summary.dump();
    EXPECT_EQ(summary["level"]["world"], 0);
    EXPECT_EQ(summary["level"]["level"], 1);
    EXPECT_EQ(summary["objects"].value("level-1-1", 0), 1) << summary["objects"].dump();
}

TEST(RunnerScenarioTest, AWindowedRunPlaysItsInputScriptAndSeedsFromTheClock) {
    fs::path dir = TempDir("window");
    const fs::path script = dir / "walk.txt";
    {
        std::ofstream out(script);
        out << "60 Right down\n";
    }
    const fs::path state = dir / "state.json";
    const fs::path out1 = dir / "out1.txt", out2 = dir / "out2.txt";
    const std::string args = "--frames 120 --verbose --level training --input " + script.string() +
                             " --data-dir " + (dir / "data").string();
    ASSERT_EQ(RunGame(args + " --state-out " + state.string(), "", out1), 0);
    auto summary = nlohmann::json::parse(ReadAll(state));
    ASSERT_TRUE(summary.contains("hero")) << summary.dump();
    EXPECT_GT(summary["hero"]["x"].get<float>(), -7.f) << "the hero walked right from its start at -8";

    ASSERT_EQ(RunGame("--frames 2 --verbose --data-dir " + (dir / "data").string(), "", out2), 0);
    auto seedOf = [](const std::string& text) {
        const size_t at = text.find("Random seed ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    EXPECT_FALSE(seedOf(ReadAll(out1)).empty());
    EXPECT_NE(seedOf(ReadAll(out1)), seedOf(ReadAll(out2))) << "two windowed runs draw differently";
}

namespace {
// The pixels of a PNG as RGBA bytes; empty when it cannot be read.
std::vector<uint8_t> Pixels(const fs::path& png, int& width, int& height) {
    std::vector<uint8_t> out;
    SDL_Surface* img = IMG_Load(png.string().c_str());
    if (!img)
        return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    width = rgba->w;
    height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        out.insert(out.end(), row, row + size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
    return out;
}
} // namespace

// Headless runs rasterise only the frames they capture. A run drawn every frame and one drawn only where it
// is captured play the same level with the same input: their pictures, per-frame traces and state
// summaries must be identical.
TEST(RunnerScenarioTest, DrawingOnlyTheCapturedFramesChangesNothingARunShowsOrLeaves) {
    fs::path dir = TempDir("capture");
    {
        std::ofstream input(dir / "input.txt");
        input << "70 Right down\n100 Space down\n104 Space up\n130 D down\n132 D up\n170 Right up\n"
                 "180 Left down\n200 Space down\n203 Space up\n205 Space down\n208 Space up\n240 Left up\n";
    }
    const std::string frames[] = {"90", "205"};
    // Both runs start from a fresh store in the same folder (the summary names files in it).
    auto run = [&](const std::string& name, const std::string& extra) {
        fs::path out = dir / name;
        fs::create_directories(out);
        fs::remove_all(dir / "data");
        std::string args = "--headless --frames 260 --level training --input " +
                           (dir / "input.txt").string() + " --state-out " + (out / "state.json").string() +
                           " --trace " + (out / "trace.jsonl").string() + " --data-dir " +
                           (dir / "data").string() + " " + extra;
        for (const std::string& f : frames)
            args += " --screenshot " + (out / ("at-" + f + ".png")).string() + " --screenshot-at " + f;
        args += " --screenshot " + (out / "last.png").string();
        return RunGame(args);
    };
    ASSERT_EQ(run("every", "--draw-every-frame"), 0);
    ASSERT_EQ(run("captured", ""), 0);

    for (const std::string shot : {"at-90.png", "at-205.png", "last.png"}) {
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        std::vector<uint8_t> every = Pixels(dir / "every" / shot, w1, h1);
        std::vector<uint8_t> captured = Pixels(dir / "captured" / shot, w2, h2);
        ASSERT_FALSE(every.empty()) << shot;
        EXPECT_EQ(w1, w2);
        EXPECT_EQ(h1, h2);
        EXPECT_TRUE(every == captured) << shot << " differs between the two runs";
    }
    auto everyState = nlohmann::json::parse(ReadAll(dir / "every" / "state.json"));
    auto capturedState = nlohmann::json::parse(ReadAll(dir / "captured" / "state.json"));
    EXPECT_EQ(everyState, capturedState);
    EXPECT_EQ(everyState["scene"], "Game");
    EXPECT_EQ(ReadAll(dir / "every" / "trace.jsonl"), ReadAll(dir / "captured" / "trace.jsonl"));
}

// An open popup dims the level behind it: in a headless run and in a window alike, the strips beside the
// pause panel come out at about a fifth of their brightness once the back key has paused the level.
TEST(RunnerScenarioTest, ThePausePanelDimsTheLevelBehindIt) {
    fs::path dir = TempDir("dim");
    {
        std::ofstream input(dir / "input.txt");
        input << "300 Escape down\n302 Escape up\n";
    }
    // The mean brightness of the left and bottom strips, which the panel leaves uncovered.
    auto brightness = [](const fs::path& png) {
        int w = 0, h = 0;
        std::vector<uint8_t> px = Pixels(png, w, h);
        double sum = 0;
        long n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (x >= w / 6 && y < h * 7 / 8)
                    continue;
                const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / double(n) : -1.0;
    };
    for (const std::string mode : {"--headless", ""}) {
        SCOPED_TRACE(mode.empty() ? "window" : "headless");
        fs::remove_all(dir / "data");
        ASSERT_EQ(RunGame(mode + " --frames 390 --level 1-0 --input " + (dir / "input.txt").string() +
                          " --data-dir " + (dir / "data").string() + " --screenshot " +
                          (dir / "playing.png").string() + " --screenshot-at 290 --screenshot " +
                          (dir / "paused.png").string() + " --screenshot-at 380 --state-out " +
                          (dir / "state.json").string()),
                  0);
        const double playing = brightness(dir / "playing.png"), paused = brightness(dir / "paused.png");
        ASSERT_GT(playing, 40.0) << "the level is drawn before the pause";
        EXPECT_LT(paused, playing * 0.3) << "the mask dims the level (" << playing << " -> " << paused << ")";
        EXPECT_GT(paused, playing * 0.1) << "the level still shows through the mask";
        auto state = nlohmann::json::parse(ReadAll(dir / "state.json"));
        EXPECT_EQ(state["scene"], "Game");
    }
}

// --record writes what a run was given as an --input script: played back on a fresh profile, it leaves the
// same state summary and the same per-frame trace, whether the recorded run was headless or in a window.
TEST(RunnerScenarioTest, ARecordedRunReplaysToTheSameResult) {
    fs::path dir = TempDir("record");
    {
        std::ofstream input(dir / "input.txt");
        input << "30 touch 200 300 move\n70 Right down\n100 Space down\n104 Space up\n130 S down\n131 S up\n"
                 "150 touch 640.5 360.25 down\n152 touch 700 360 move\n153 touch 700 360 up\n170 Right up\n"
                 "180 Left down\n181 Right down\n200 Space down\n200 Space up\n240 Left up\n241 Right up\n";
    }
    auto run = [&](const std::string& name, const std::string& extra) {
        fs::path out = dir / name;
        fs::create_directories(out);
        fs::remove_all(dir / "data");
        return RunGame("--frames 260 --level training --state-out " + (out / "state.json").string() +
                       " --trace " + (out / "trace.jsonl").string() + " --data-dir " +
                       (dir / "data").string() + " " + extra);
    };
    ASSERT_EQ(run("scripted", "--headless --input " + (dir / "input.txt").string() + " --record " +
                                  (dir / "recorded.txt").string()),
              0);
    ASSERT_EQ(run("replayed", "--headless --input " + (dir / "recorded.txt").string()), 0);
    const std::string recorded = ReadAll(dir / "recorded.txt");
    EXPECT_NE(recorded.find("70 Right down"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("# 260 frames"), std::string::npos) << recorded;

    auto scripted = nlohmann::json::parse(ReadAll(dir / "scripted" / "state.json"));
    auto replayed = nlohmann::json::parse(ReadAll(dir / "replayed" / "state.json"));
    EXPECT_EQ(scripted["scene"], "Game");
    EXPECT_GT(scripted["hero"]["x"].get<float>(), -7.f) << "the script moved the hero: " << scripted.dump();
    EXPECT_EQ(scripted, replayed);
    EXPECT_EQ(ReadAll(dir / "scripted" / "trace.jsonl"), ReadAll(dir / "replayed" / "trace.jsonl"));

    // A window run recorded keeps the fixed clock and the headless seed: its recording replays headless.
    ASSERT_EQ(run("window",
                  "--input " + (dir / "input.txt").string() + " --record " + (dir / "window.txt").string()),
              0);
    ASSERT_EQ(run("window-replayed", "--headless --input " + (dir / "window.txt").string()), 0);
    auto window = nlohmann::json::parse(ReadAll(dir / "window" / "state.json"));
    auto windowReplayed = nlohmann::json::parse(ReadAll(dir / "window-replayed" / "state.json"));
    EXPECT_EQ(window["hero"], windowReplayed["hero"]);
    EXPECT_EQ(window["hero"], scripted["hero"]);
}

namespace {
// One row of the store as SQLite holds it.
struct StoredRow {
    int type = -1;
    bool hasInt = false, hasText = false;
    int64_t intValue = 0;
    std::string text;
    bool operator==(const StoredRow&) const = default;
};
using StoredRows = std::map<std::string, StoredRow>;

// Opens the store file as the game does (a killed run's journal is rolled in) and reads every row;
// `integrity` gets SQLite's own check of the file.
bool ReadStore(const fs::path& file, StoredRows& rows, std::string& integrity,
               int flags = SQLITE_OPEN_READWRITE) {
    rows.clear();
    integrity.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW)
        integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    // A store killed before its table was made is an empty one.
    bool hasTable = false;
    ok = ok && sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'kv'", -1, &st, nullptr) ==
                   SQLITE_OK;
    hasTable = ok && sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    ok = ok && (!hasTable || sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM kv", -1,
                                                &st, nullptr) == SQLITE_OK);
    int rc = SQLITE_DONE;
    while (ok && hasTable && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        StoredRow& r = rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))];
        r.type = sqlite3_column_int(st, 1);
        r.hasInt = sqlite3_column_type(st, 2) == SQLITE_INTEGER;
        r.intValue = sqlite3_column_int64(st, 2);
        r.hasText = sqlite3_column_type(st, 3) == SQLITE_TEXT;
        if (r.hasText)
            r.text = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    }
    ok = ok && rc == SQLITE_DONE;
    if (hasTable)
        sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// Starts the game with `env` added to its environment, its console output thrown away.
pid_t StartGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    std::vector<char*> argv;
    std::string binary = EMBERFALL_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// One write to the store as the preloaded counter logs it.
struct LoggedWrite {
    long index = 0;
    bool inTransaction = false;
    std::string sql;
};
std::vector<LoggedWrite> ReadWriteLog(const fs::path& file) {
    std::vector<LoggedWrite> writes;
    std::ifstream in(file);
    LoggedWrite w;
    int inTransaction = 0;
    while (in >> w.index >> inTransaction && std::getline(in, w.sql)) {
        w.inTransaction = inTransaction != 0;
        writes.push_back(w);
    }
    return writes;
}
} // namespace

// The game killed outright while it writes its store leaves a profile that opens whole: SQLite finds no
// damage, every row has the shape the store writes, and the end of a level (its stars, the next level and
// the world's points, written together) is there entirely or not at all. The game then starts on it.
TEST(RunnerScenarioTest, AKilledRunLeavesAWholeProfile) {
    const fs::path dir = TempDir("killed");
    // Runs right and double-jumps its way through the first level to the finish house.
    {
        std::ofstream input(dir / "run.txt");
        input << "60 Right down\n";
        for (int f = 80; f < 3000; f += 37)
            input << f << " Space down\n"
                  << f + 2 << " Space up\n"
                  << f + 10 << " Space down\n"
                  << f + 12 << " Space up\n";
    }
    const std::string store = platform::Storage::STORE_FILE_NAME;
    // Runs the first level from a fresh store, killed right after write `killAt` (0: never).
    auto run = [&](const std::string& name, long killAt, int& status) {
        const fs::path data = dir / name;
        std::map<std::string, std::string> env = {
            {"LD_PRELOAD", EMBERFALL_KILL_AT_WRITE_LIB},
            {"EMBERFALL_WRITE_LOG", (dir / (name + ".writes")).string()},
            {"EMBERFALL_KILL_AT_WRITE", std::to_string(killAt)}};
        // A sanitizer build lets the counter load before its runtime.
        const char* asan = std::getenv("ASAN_OPTIONS");
        env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + (asan ? ":" : "") + "verify_asan_link_order=0";
        pid_t pid = StartGame({"--headless", "--frames", "3000", "--level", "0/0", "--input",
                               (dir / "run.txt").string(), "--data-dir", data.string(), "--state-out",
                               (data / "state.json").string()},
                              env);
        status = -1;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
            status = -1;
        return ReadWriteLog(dir / (name + ".writes"));
    };

    // The whole run: every write it makes, and the store it leaves.
    int status = 0;
    const std::vector<LoggedWrite> writes = run("whole", 0, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(nlohmann::json::parse(ReadAll(dir / "whole" / "state.json")).value("result", ""), "won");
    StoredRows whole;
    std::string integrity;
    ASSERT_TRUE(ReadStore(dir / "whole" / store, whole, integrity));
    const std::vector<std::string> finishGroup = {"map-level", "user-star", "world-point-0",
                                                  "collected-stars-level-0/0"};
    for (const auto& key : finishGroup)
        ASSERT_TRUE(whole.count(key)) << key;
    // The transaction that writes the next level.
    auto mapLevel = std::find_if(writes.begin(), writes.end(), [](const LoggedWrite& w) {
        return w.sql.find("'map-level'") != std::string::npos;
    });
    ASSERT_NE(mapLevel, writes.end());
    ASSERT_TRUE(mapLevel->inTransaction);
    // It opens with its BEGIN and is committed before the next one (a COMMIT is no write of its own).
    auto begins = [](const LoggedWrite& w) { return w.sql.find("BEGIN") != std::string::npos; };
    auto first = mapLevel, last = mapLevel;
    while (first != writes.begin() && !begins(*first))
        --first;
    while (std::next(last) != writes.end() && std::next(last)->inTransaction && !begins(*std::next(last)))
        ++last;
    ASSERT_TRUE(begins(*first));
    ASSERT_NE(std::next(last), writes.end()) << "the next level writes after the level's end";

    struct KillPoint {
        const char* name;
        long write;
    };
    const KillPoint points[] = {
        {"at the first write of a fresh store", 1},
        {"in the middle of the start-up writes", (writes.front().index + first->index) / 2},
        {"at the last write before the level's end", first->index - 1},
        {"as the level's end begins", first->index},
        {"inside the level's end", first->index + 1},
        {"at the next level inside the level's end", mapLevel->index},
        {"at the last write before the level's end is committed", last->index},
        {"at the first write after the level's end", std::next(last)->index},
        {"at the last write of the run", writes.back().index},
    };
    std::set<long> tried;
    for (const KillPoint& point : points) {
        if (!tried.insert(point.write).second)
            continue; // two names for one write
        SCOPED_TRACE(std::string(point.name) + " (write " + std::to_string(point.write) + ")");
        const std::string name = "killed-" + std::to_string(point.write);
        const std::vector<LoggedWrite> done = run(name, point.write, status);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ASSERT_FALSE(done.empty());
        EXPECT_EQ(done.back().index, point.write);
        // The same statement and key (a time written may differ).
        auto what = [](const std::string& sql) { return sql.substr(0, sql.find("', ")); };
        EXPECT_EQ(what(done.back().sql), what(writes[size_t(point.write - writes.front().index)].sql))
            << "the killed run wrote as the whole run did";

        const fs::path data = dir / name;
        StoredRows rows;
        ASSERT_TRUE(ReadStore(data / store, rows, integrity));
        EXPECT_EQ(integrity, "ok");
        for (const auto& [key, row] : rows) {
            const bool shaped = (row.type == 0 && row.hasInt && !row.hasText) ||
                                (row.type == 1 && row.hasText && !row.hasInt);
            EXPECT_TRUE(shaped) << key;
            if (whole.count(key)) {
                EXPECT_EQ(row.type, whole[key].type) << key;
            }
        }
        // The level's end: all of it once committed, none of it before.
        const bool committed = point.write > last->index;
        for (const auto& key : finishGroup) {
            if (committed) {
                EXPECT_TRUE(rows.count(key) && rows[key] == whole[key]) << key;
            } else if (key == "user-star") {
                EXPECT_TRUE(!rows.count(key) || rows[key].intValue == 0) << key;
            } else {
                EXPECT_FALSE(rows.count(key)) << key;
            }
        }

        // The game starts on what was left, without setting the store aside as damaged.
        ASSERT_EQ(RunGame("--headless --frames 60 --data-dir " + data.string() + " --state-out " +
                          (data / "after.json").string()),
                  0);
        auto after = nlohmann::json::parse(ReadAll(data / "after.json"));
        EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

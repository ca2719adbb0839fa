// Runs the real game binary headless, as a player's machine would, and checks what it leaves behind.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

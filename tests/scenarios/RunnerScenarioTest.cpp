// Runs the real game binary headless, as a player's machine would, and checks what it leaves behind.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("emberfall-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
int RunGame(const std::string& args) {
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + EMBERFALL_BINARY + " " +
                      args + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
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
    fs::path log = dir / "run.log";
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + EMBERFALL_BINARY +
                      " --headless --frames 400 --data-dir " + (dir / "data").string() + " > " +
                      log.string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = ReadAll(log);
    ASSERT_NE(text.find("level start 0/0"), std::string::npos) << "the first level was played:\n" << text;
    std::istringstream lines(text);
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
    ASSERT_EQ(RunGame("--headless --frames 10 --data-dir " + data.string()), 0);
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

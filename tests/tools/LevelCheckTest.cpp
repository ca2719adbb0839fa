// The level checker over every shipped level and the game configuration, and over small faulty levels that
// show what it catches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LevelCheck.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// Every expected problem is reported (each a part of its line) and nothing else.
void ExpectProblems(const std::vector<std::string>& problems, const std::vector<std::string>& expected) {
    // A match may stand anywhere in the list, so the order in which the checker reports does not
    // matter.
    for (const std::string& e : expected) {
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.find(e) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << e;
    }
    // The count is what catches an extra report: the loop above only proves that the expected ones
    // are present.
    EXPECT_EQ(problems.size(), expected.size()) << ::testing::PrintToString(problems);
}

// The checker reads a level from disk, so the text goes through a temporary file. It is checked
// against the real content folder, which lets the addresses of shipped templates resolve while a
// made-up one fails.
std::vector<std::string> CheckText(const std::string& text) {
    const fs::path file = fs::temp_directory_path() / "level-check-faulty.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the checker opens it.
    std::ofstream(file) << text;
    std::vector<std::string> problems = LevelCheck::CheckLevel(file, emberfalltest::SourceDir() / "content");
    fs::remove(file);
    return problems;
}

} // namespace

TEST(LevelCheckTest, EveryShippedLevelAndEveryListedLevelPasses) {
    const fs::path content = emberfalltest::SourceDir() / "content";
    int levels = 0;
    for (const auto& e : fs::directory_iterator(content / "levels")) {
        if (e.path().extension() != ".json")
            continue;
        ++levels;
        // Problems are added as soft failures, so one run lists those of all levels instead of
        // stopping at the first.
        for (const std::string& problem : LevelCheck::CheckLevel(e.path(), content))
            ADD_FAILURE() << problem;
    }
    // Without a lower bound an empty folder would pass, since the loop would have nothing to
    // check.
    EXPECT_GE(levels, 9);
    for (const std::string& problem : LevelCheck::CheckGameConfig(content))
        ADD_FAILURE() << problem;
}

TEST(LevelCheckTest, AFaultyLevelIsReportedProblemByProblem) {
    // Six mistakes give eight lines. The lock is reported twice, for its missing key and because
    // nothing sends "gold". The finish is reported twice as well: the border is 40 wide around x =
    // 0, so it reaches from -20 to 20 and x = 90 lies outside. The border's collider is disabled,
    // yet its size still counts.
    const std::vector<std::string> problems = CheckText(R"({"name": "faulty", "children": [
      {"template": "object-plate", "name": "plate", "components": [{"type": "ObjectSwitchPress", "fields": {"m_key": "lonely"}}]},
      {"template": "object-door", "name": "door", "components": [{"type": "ObjectDoor", "fields": {"m_key": "nobody", "m_time": -1}}]},
      {"template": "object-lock", "name": "lock", "components": [{"type": "ObjectDoorKey", "fields": {"m_key": "gold"}}]},
      {"template": "object-no-such-thing", "name": "ghost"},
      {"template": "object-finish-house", "name": "finish", "transform": {"pos": [90, 0, 0]}},
      {"name": "camera-borders", "children": [{"name": "border-base", "transform": {"pos": [0, 0, 0]},
        "components": [{"type": "BoxCollider2D", "enabled": false, "fields": {"size": [40, 20]}}]}]}]})");
    ExpectProblems(problems,
                   {"sends \"lonely\" and nothing listens", "listens for \"nobody\" and nothing sends",
                    "ObjectDoor.m_time", "a lock for \"gold\" without its key",
                    "listens for \"gold\" and nothing sends",
                    "no template at address \"object-no-such-thing\"", "the finish house stands outside",
                    "\"object-finish-house\" stands outside the level's base border"});
}

// Amounts that cannot be negative or endless, references by id, and where placed things stand.
TEST(LevelCheckTest, BadAmountsBrokenReferencesAndMisplacedObjectsAreReported) {
    // The floor is 4 high around y = -5, so its top is at -3: the coin at -2.9 is above it and
    // passes, the one at -5 is buried. The thorns are a trigger, so a coin inside them is no
    // problem. The border ends at y = 10, far below the coin at 40.
    const std::vector<std::string> problems = CheckText(R"({"name": "faulty", "children": [
      {"name": "floor", "transform": {"pos": [0, -5, 0]}, "components": [
        {"type": "BoxCollider2D", "fields": {"size": [40, 4]}}, {"type": "GroundRenderer"}]},
      {"name": "thorns", "transform": {"pos": [5, 0, 0]}, "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [2, 2]}}, {"type": "GroundRenderer"}]},
      {"template": "object-coin", "name": "on-the-floor", "transform": {"pos": [2, -2.9, 0]}},
      {"template": "object-coin", "name": "in-the-floor", "transform": {"pos": [3, -5, 0]}},
      {"template": "object-coin", "name": "in-the-thorns", "transform": {"pos": [5, 0, 0]}},
      {"template": "object-coin", "name": "in-the-sky", "transform": {"pos": [3, 40, 0]}},
      {"template": "skeleton", "id": "slow", "name": "slow", "components": [{"type": "STMonsterSkeleton", "fields": {
        "m_moveSpeed": -2, "hp": 1e300, "m_attackDelay": 0.5, "m_rotateSpeed": -90}}]},
      {"name": "camera-borders", "components": [{"type": "LevelBorders", "fields": {
        "m_baseBorder": {"ref": "#border-base"}, "m_borders": [{"ref": "#slow"}, {"ref": "#nobody"}]}}],
       "children": [{"id": "border-base", "name": "border-base", "transform": {"pos": [0, 0, 0]},
        "components": [{"type": "BoxCollider2D", "enabled": false, "fields": {"size": [40, 20]}}]}]}]})");
    // Just five lines may come back: the m_attackDelay of 0.5, the negative m_rotateSpeed and the
    // reference to "#slow", which exists, must stay unreported.
    ExpectProblems(problems, {"STMonsterSkeleton.m_moveSpeed = -2", "STMonsterSkeleton.hp = 1e+300",
                              "/faulty/camera-borders: refers to \"#nobody\"",
                              "in-the-floor: \"object-coin\" is buried inside the ground \"/faulty/floor\"",
                              "in-the-sky: \"object-coin\" stands outside"});
}

// Every level the configuration lists has its file, a hero and a finish.
TEST(LevelCheckTest, AListedLevelWithoutItsFileHeroOrFinishIsReported) {
    const fs::path content = fs::temp_directory_path() / "level-check-content";
    // Leftovers of an interrupted run could add files or hide a missing one, so the folder starts
    // out empty.
    fs::remove_all(content);
    fs::create_directories(content / "config");
    fs::create_directories(content / "levels");
    // A listed path such as "1-0" stands for the file level-1-0.json. "1-1" is listed as a world
    // level and as a boss level, yet its missing finish is expected once.
    std::ofstream(content / "config" / "game-config.json")
        << R"({"worlds": [{"levels": [{"levelPath": "1-0"}, {"levelPath": "1-1"}]}],
               "bossLevels": [{"levelPath": "1-1"}, {"levelPath": "boss-gone"}]})";
    std::ofstream(content / "levels" / "level-1-0.json") << R"({"name": "level-1-0", "children": []})";
    std::ofstream(content / "levels" / "level-1-1.json") << R"({"name": "level-1-1", "children": [
      {"template": "hero", "name": "hero"}]})";
    const std::vector<std::string> problems = LevelCheck::CheckGameConfig(content);
    fs::remove_all(content);
    ExpectProblems(problems,
                   {"level-1-0.json: /: no hero is placed", "level-1-0.json: /: no finish",
                    "level-1-1.json: /: no finish", "\"boss-gone\" has no file level-boss-gone.json"});
}

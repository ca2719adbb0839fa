// The level checker over every shipped level, and over a small faulty level that shows what it catches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LevelCheck.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

TEST(LevelCheckTest, EveryShippedLevelPasses) {
    const fs::path content = emberfalltest::SourceDir() / "content";
    int levels = 0;
    for (const auto& e : fs::directory_iterator(content / "levels")) {
        if (e.path().extension() != ".json")
            continue;
        ++levels;
        for (const std::string& problem : LevelCheck::CheckLevel(e.path(), content))
            ADD_FAILURE() << problem;
    }
    EXPECT_GE(levels, 9);
}

TEST(LevelCheckTest, AFaultyLevelIsReportedProblemByProblem) {
    const fs::path content = emberfalltest::SourceDir() / "content";
    const fs::path file = fs::temp_directory_path() / "level-check-faulty.json";
    std::ofstream(file) << R"({"name": "faulty", "children": [
      {"template": "object-plate", "name": "plate", "components": [{"type": "ObjectSwitchPress", "fields": {"m_key": "lonely"}}]},
      {"template": "object-door", "name": "door", "components": [{"type": "ObjectDoor", "fields": {"m_key": "nobody", "m_time": -1}}]},
      {"template": "object-lock", "name": "lock", "components": [{"type": "ObjectDoorKey", "fields": {"m_key": "gold"}}]},
      {"template": "object-no-such-thing", "name": "ghost"},
      {"template": "object-finish-house", "name": "finish", "transform": {"pos": [90, 0, 0]}},
      {"name": "camera-borders", "children": [{"name": "border-base", "transform": {"pos": [0, 0, 0]},
        "components": [{"type": "BoxCollider2D", "enabled": false, "fields": {"size": [40, 20]}}]}]}]})";
    const std::vector<std::string> problems = LevelCheck::CheckLevel(file, content);
    fs::remove(file);
    const std::vector<std::string> expected = {"sends \"lonely\" and nothing listens",
                                               "listens for \"nobody\" and nothing sends",
                                               "ObjectDoor.m_time",
                                               "a lock for \"gold\" without its key",
                                               "listens for \"gold\" and nothing sends",
                                               "no template at address \"object-no-such-thing\"",
                                               "the finish house stands outside"};
    for (const std::string& e : expected) {
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.find(e) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << e;
    }
    EXPECT_EQ(problems.size(), expected.size());
}

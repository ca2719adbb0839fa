// Every shipped template and level reads without a problem with the game's components registered: a component
// type nobody registered, a field of the wrong kind or a broken reference is logged and left out of the
// object, so a level plays on with a piece missing that no other test may ever meet.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "meta/developer/DeveloperTools.h"
#include "platform/log/Log.h"
#include "platform/template/Templates.h"
#include "support/GameSceneFixture.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

class ShippedTemplatesScenarioTest : public GameSceneFixture {};

TEST_F(ShippedTemplatesScenarioTest, EveryTemplateAndLevelReadsWithoutAProblem) {
    ASSERT_NO_FATAL_FAILURE(StartEngine());
    RegisterDeveloperTools(); // the developer panel's template is shipped too
    int files = 0;
    for (const char* folder : {"templates", "levels"})
        for (const auto& entry : fs::directory_iterator(emberfalltest::SourceDir() / "content" / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            ++files;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            platform::Log::ResetForTests();
            platform::GameObject* root =
                platform::Templates::FromText(text.str(), entry.path().filename().string());
            EXPECT_NE(root, nullptr) << entry.path();
            for (const std::string& error : platform::Log::Errors())
                ADD_FAILURE() << error;
            if (root)
                scene().DestroyImmediate(root);
        }
    EXPECT_GT(files, 100);
}

// Every shipped template, level, layout and scene reads without a problem with the game's components
// registered, and every method a widget calls by name has a receiver. A component type nobody registered, a
// field of the wrong kind or a broken reference is logged and left out of the object, and a button bound to a
// method no component takes does nothing when pressed: the game plays on with a piece missing that no other
// test may ever meet.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "meta/developer/DeveloperTools.h"
#include "platform/log/Log.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/GameSceneFixture.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

std::string PathOf(const platform::GameObject& object) {
    std::string path = object.name();
    for (const platform::GameObject* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

bool Receives(const platform::GameObject& target, const std::string& method) {
    for (const auto& c : target.components())
        if (const platform::ComponentType* type = platform::ComponentRegistry::Of(*c))
            if (type->FindMethod(method))
                return true;
    return false;
}

void CheckBindings(const std::string& file, const platform::GameObject& widget,
                   const std::vector<platform::MethodBinding>& bindings) {
    for (const platform::MethodBinding& b : bindings) {
        if (!b.target)
            ADD_FAILURE() << file << ": " << PathOf(widget) << " calls " << b.method
                          << " on a missing object";
        else if (!Receives(*b.target, b.method))
            ADD_FAILURE() << file << ": " << PathOf(widget) << " calls " << b.method << " and nothing on '"
                          << PathOf(*b.target) << "' takes it";
    }
}

void CheckWidgets(const std::string& file, const platform::GameObject& object) {
    for (const auto* button : object.GetComponents<platform::Button>())
        CheckBindings(file, object, button->onClick.bindings);
    for (const auto* toggle : object.GetComponents<platform::Toggle>())
        CheckBindings(file, object, toggle->onValueChanged.bindings);
    for (const auto* slider : object.GetComponents<platform::Slider>())
        CheckBindings(file, object, slider->onValueChanged.bindings);
    for (const platform::GameObject* child : object.children())
        CheckWidgets(file, *child);
}

} // namespace

class ShippedTemplatesScenarioTest : public GameSceneFixture {};

TEST_F(ShippedTemplatesScenarioTest, EveryShippedFileReadsCleanAndEveryWidgetCallsAReceiver) {
    ASSERT_NO_FATAL_FAILURE(StartEngine());
    RegisterDeveloperTools(); // the developer panel's template ships too
    int files = 0;
    for (const char* folder : {"templates", "levels", "ui", "scenes"})
        for (const auto& entry : fs::directory_iterator(emberfalltest::SourceDir() / "content" / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            ++files;
            const std::string file = entry.path().filename().string();
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            platform::Log::ResetForTests();
            platform::GameObject* root = platform::Templates::FromText(text.str(), file);
            EXPECT_NE(root, nullptr) << entry.path();
            for (const std::string& error : platform::Log::Errors())
                ADD_FAILURE() << error;
            if (!root)
                continue;
            CheckWidgets(file, *root);
            scene().DestroyImmediate(root);
        }
    EXPECT_GT(files, 100);
}

#include "GameRegistration.h"

#include <fstream>
#include <sstream>

#include "core/CoreAnimationRegistration.h"
#include "core/CoroutineHelper.h"
#include "platform/app/RunnerOptions.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/Templates.h"

using namespace platform;

void RegisterGameComponents() {
    ComponentRegistry::Add<CoroutineHelper>("CoroutineHelper");
    RegisterCoreAnimationComponents();
}

void BootGame(const RunnerOptions&) {
    std::string path = std::string(EMBERFALL_CONTENT_DIR) + "/templates/engine-demo.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    if (GameObject* tpl = Templates::FromText(text.str(), "engine-demo.json")) Instantiate(*tpl);
    else Log::Error("boot", "The start scene {0} could not be built", path);
}

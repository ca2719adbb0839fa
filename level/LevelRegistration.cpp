#include "level/LevelRegistration.h"

#include "level/GameController.h"
#include "level/LevelManager.h"
#include "platform/template/ComponentRegistry.h"

void RegisterLevelComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Add<LevelManager>("LevelManager");
    GameController::InstallHooks();
}

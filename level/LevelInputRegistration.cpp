/*
 * Makes the level's input, camera, quest and dialogue components creatable by name and fills two
 * hook slots with functions that reach InputController and the quest views. Callers of those hooks
 * therefore need not include either.
 */
#include "level/LevelInputRegistration.h"

#include "level/BackgroundParallax.h"
#include "level/CameraBorders.h"
#include "level/ControlButton.h"
#include "level/Dialogue.h"
#include "level/InputController.h"
#include "level/LevelPlayHooks.h"
#include "level/QuestList.h"
#include "level/QuestListUI.h"
#include "level/STCameraMovement.h"
#include "level/TouchControlsVisibility.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"

using platform::GameObject;

namespace {
void InstallSeams() {
    // One handler is copied into three events, and the caller receives a token for each. As the
    // direction events repeat while held, the handler can run every frame, not once per press.
    InputHooks::subscribeMoveInput = [](std::function<void()> handler) {
        std::vector<platform::Subscription> tokens;
        tokens.push_back(InputController::leftAction.Add(handler));
        tokens.push_back(InputController::rightAction.Add(handler));
        tokens.push_back(InputController::jumpAction.Add(handler));
        return tokens;
    };
    QuestHooks::bindQuestList = [](GameObject& levelView) {
        QuestListUI* view = levelView.GetComponentInChildren<QuestListUI>(true);
        if (!view)
            return; // a level view without a quest list view
        // A list inside the level view wins; the scene-wide search is the fallback for one placed
        // elsewhere.
        QuestList* list = levelView.GetComponentInChildren<QuestList>(true);
        if (!list)
            list = platform::Scene::Get().FindObjectOfType<QuestList>();
        if (!list) {
            platform::Log::Info("quest", "the level has no quest list; the quest view stays empty");
            return;
        }
        view->Init(*list);
    };
}

} // namespace

void RegisterLevelInputComponents() {
    using platform::ComponentRegistry;
    // The strings are the type names written in level data, so they must stay the same even if a
    // class is renamed.
    ComponentRegistry::Add<InputController>("InputController");
    ComponentRegistry::Add<ControlButton>("ControlButton");
    ComponentRegistry::Add<TouchControlsVisibility>("TouchControlsVisibility");
    ComponentRegistry::Add<STCameraMovement>("STCameraMovement");
    ComponentRegistry::Add<BackgroundParallax>("BackgroundParallax");
    ComponentRegistry::Add<QuestList>("QuestList");
    ComponentRegistry::Add<QuestCompletion>("QuestCompletion");
    ComponentRegistry::Add<QuestItemUI>("QuestItemUI");
    ComponentRegistry::Add<QuestListUI>("QuestListUI");
    ComponentRegistry::Add<DialogueTrigger>("DialogueTrigger");
    // The statics reset in LevelPlayHooks empties both slots, so they stay unfilled after it until
    // this function runs again.
    InstallSeams();
    CameraBorders::InstallShapeProvider();
}

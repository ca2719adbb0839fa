#include "level/LevelInputRegistration.h"

#include "core/ContinuousImpulse.h"
#include "level/BackgroundParallax.h"
#include "level/CameraBorders.h"
#include "level/ControlButton.h"
#include "level/Dialogue.h"
#include "level/InputController.h"
#include "level/LevelPlayHooks.h"
#include "level/QuestList.h"
#include "level/QuestListUI.h"
#include "level/STCameraMovement.h"
#include "platform/camera/ImpulseManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"

using platform::GameObject;

namespace {
void InstallSeams() {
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

// The continuous shake's impulses: a rumble over the impulse's attack, sustain and decay.
void EmitContinuousImpulse(const ::ImpulseDefinition& d, platform::Vec3 position, platform::Vec3 velocity) {
    platform::ImpulseDefinition impulse;
    impulse.shape = platform::ImpulseShape::Rumble;
    const float envelope = d.attackTime + d.sustainTime + d.decayTime;
    impulse.duration = envelope > 0 ? envelope : d.impulseDuration;
    impulse.amplitudeGain = d.amplitudeGain;
    platform::ImpulseManager::Generate(impulse, position, velocity.xy());
}
} // namespace

void RegisterLevelInputComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Add<InputController>("InputController");
    ComponentRegistry::Add<ControlButton>("ControlButton");
    ComponentRegistry::Add<STCameraMovement>("STCameraMovement");
    ComponentRegistry::Add<BackgroundParallax>("BackgroundParallax");
    ComponentRegistry::Add<QuestList>("QuestList");
    ComponentRegistry::Add<QuestCompletion>("QuestCompletion");
    ComponentRegistry::Add<QuestItemUI>("QuestItemUI");
    ComponentRegistry::Add<QuestListUI>("QuestListUI");
    ComponentRegistry::Add<DialogueTrigger>("DialogueTrigger");
    InstallSeams();
    CameraBorders::InstallShapeProvider();
    ContinuousImpulse::SetEmitter(&EmitContinuousImpulse);
}

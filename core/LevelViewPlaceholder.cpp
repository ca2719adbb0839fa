/*
 * Names the level that would be played and leads back to the home view. The level comes from the
 * current run when there is one, otherwise from the configuration's own world and map position in
 * normal mode.
 */
#include "core/LevelViewPlaceholder.h"

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/ui/Text.h"

using namespace platform;

void LevelViewPlaceholder::OnEnable() {
    Text* label = m_label.Get();
    ConfigLoader* config = ConfigLoader::Instance();
    if (!label || !config) return;
    int world = MainModel::gameInfo ? MainModel::gameInfo->world : config->worldLevel();
    int level = MainModel::gameInfo ? MainModel::gameInfo->level : config->mapLevel();
    PlayMode mode = MainModel::gameInfo ? MainModel::gameInfo->playMode : PlayMode::Normal;
    auto found = config->GetLevel(world, level, mode);
    // Both indexes count from zero and are shown from one: world 0, level 4 reads "World 1, level
    // 5". A level that is not found shows "?" as its path.
    label->text = "World " + std::to_string(world + 1) + ", level " + std::to_string(level + 1) + ": \"level-" +
                  (found ? found->levelPath : std::string("?")) + "\" would load here";
}

void LevelViewPlaceholder::OnHome() { MainController::OpenScene(SceneType::Home); }

void LevelViewPlaceholder::VisitFields(FieldVisitor& v) { v.Field("m_label", m_label); }

void LevelViewPlaceholder::Reflect(TypeBuilder<LevelViewPlaceholder>& t) {
    t.Method("OnHome", &LevelViewPlaceholder::OnHome);
}

/*
 * Sets the title once, at Start, from the play mode and, in normal mode, from the level's config
 * entry; other modes, or a missing text or game info, leave the authored text untouched.
 */
#include "level_objects/ObjectLevel.h"

#include "core/ConfigLoader.h"
#include "core/MainModel.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/template/FieldVisitor.h"

using namespace platform;

void ObjectLevel::VisitFields(FieldVisitor& v) {
    v.Field("m_text", m_text);
}

void ObjectLevel::Start() {
    TextRenderer* text = m_text.Get();
    const auto& info = MainModel::gameInfo;
    if (!text || !info)
        return;
    if (info->playMode == PlayMode::Boss) {
        text->text = "Boss";
        return;
    }
    if (info->playMode != PlayMode::Normal)
        return;
    const ConfigLoader* config = ConfigLoader::Instance();
    auto level = config ? config->GetLevel(info->world, info->level, PlayMode::Normal) : std::nullopt;
    // Without a config or an entry the level counts as ordinary and gets its numbered title.
    if (level && ConfigLoader::IsBonusLevel(level->levelPath))
        text->text = "Bonus";
    else
        text->text = ConfigLoader::GetLevelString(info->world, info->level, "Level ");
}

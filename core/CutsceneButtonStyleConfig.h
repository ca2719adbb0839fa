#pragma once
// Looks of the cutscene board's video button; the remote value "BUTTON_AD_CUT_SCENE_STYLE" picks one.
#include <vector>

#include "platform/math/Vector.h"
#include "platform/template/FieldVisitor.h"

struct ButtonStyle {
    platform::AssetRef buttonOkSprite;
    platform::AssetRef processSprite;
    platform::Color color;

    void VisitFields(platform::FieldVisitor& v) {
        v.Field("buttonOkSprite", buttonOkSprite);
        v.Field("processSprite", processSprite);
        v.Field("color", color);
    }
};

struct CutsceneButtonStyleConfig {
    std::vector<ButtonStyle> styles;

    void VisitFields(platform::FieldVisitor& v) { v.Field("styles", styles); }

    // Null for an index outside the list.
    const ButtonStyle* Get(int index) const {
        return index >= 0 && size_t(index) < styles.size() ? &styles[size_t(index)] : nullptr;
    }
};

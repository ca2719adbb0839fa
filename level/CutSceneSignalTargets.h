#pragma once
// Signal targets some cutscenes carry for a rescue and a skin reveal; their signals change nothing in the
// game, so the timelines may fire them freely.
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

class CutSceneRescue : public platform::Component {
public:
    int m_skin = 0;
    void OnRescue() {}
    void VisitFields(platform::FieldVisitor& v) override { v.Field("m_skin", m_skin); }
    static void Reflect(platform::TypeBuilder<CutSceneRescue>& t) {
        t.Method("OnRescue", &CutSceneRescue::OnRescue);
    }
};

class CutSceneSkin : public platform::Component {
public:
    int m_skin = 1;
    bool m_isTry = false;
    void OnSkin() {}
    void VisitFields(platform::FieldVisitor& v) override {
        v.Field("m_skin", m_skin);
        v.Field("m_isTry", m_isTry);
    }
    static void Reflect(platform::TypeBuilder<CutSceneSkin>& t) { t.Method("OnSkin", &CutSceneSkin::OnSkin); }
};

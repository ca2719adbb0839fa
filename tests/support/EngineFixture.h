#pragma once
// A clean engine for each test, and frame stepping on the fixed test clock.
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsole(false);
        platform::Engine::ResetForTests();
    }
    void TearDown() override {
        platform::Engine::ResetForTests();
        platform::Log::SetConsole(true);
    }
    static void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) platform::Engine::Tick(dt);
    }
    platform::Scene& scene() { return platform::Scene::Get(); }
};

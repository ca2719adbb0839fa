#pragma once
// A clean tween manager per test and a few properties to tween, driven by hand on a fixed clock.
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::Tweens::ResetForTests(); }
    void TearDown() override { platform::Tweens::ResetForTests(); }

    // `frames` updates of `dt` seconds on both clocks.
    static void Step(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i)
            platform::Tweens::Update(dt, dt);
    }

    std::function<float()> GetX() {
        return [this] { return x; };
    }
    std::function<void(float)> SetX() {
        return [this](float v) { x = v; };
    }
    std::function<float()> GetY() {
        return [this] { return y; };
    }
    std::function<void(float)> SetY() {
        return [this](float v) { y = v; };
    }
    std::function<platform::Vec3()> GetP() {
        return [this] { return p; };
    }
    std::function<void(platform::Vec3)> SetP() {
        return [this](platform::Vec3 v) { p = v; };
    }

    float x = 0;
    float y = 0;
    platform::Vec3 p;
};

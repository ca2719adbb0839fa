#pragma once
// A level of the third world played by its own hero in the game scene, with the helpers its scenarios share:
// the hero set down somewhere (or on top of a platform) and where he stands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/MainModel.h"
#include "level/InputController.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameSceneFixture.h"

class SkyRuinsFixture : public GameSceneFixture {
protected:
    void SetUp() override {}
    // Level 3-`index` with its hero standing and hearts to spare.
    void Open(int index) {
        ASSERT_NO_FATAL_FAILURE(OpenLevel(index, 2));
        ASSERT_TRUE(RunUntil([&] { return Level() && Level()->Find("hero"); }, 300));
        ASSERT_EQ(Level()->name(), "level-3-" + std::to_string(index));
        MainModel::totalHeart = 5;
        m_hero = Level()->Find("hero");
    }
    // Held once found: a carried hero is no longer a direct child of the level.
    platform::GameObject* Hero() const { return m_hero.Get(); }
    platform::Ref<platform::GameObject> m_hero;
    // The hero set down standing on top of `platform`, `dx` from its centre.
    void StandOn(platform::GameObject* platform, float dx = 0) {
        const platform::Vec3 p = platform->transform().position();
        SetHeroAt({p.x + dx, p.y + 0.27f});
    }
    void SetHeroAt(platform::Vec2 at) {
        auto* body = Hero()->GetComponent<platform::Rigidbody2D>();
        body->SetPosition(at);
        body->SetVelocity({0, 0});
    }
    // Holds right until the hero is past `x`; false when he is not there within `frames`.
    bool WalkRightPast(float x, int frames = 120) {
        return RunUntil(
            [&] {
                InputController::rightAction.Raise();
                return HeroPos().x > x;
            },
            frames);
    }
    platform::Vec2 HeroPos() const {
        if (!Hero())
            return {NAN, NAN};
        const platform::Vec3 p = Hero()->transform().position();
        return {p.x, p.y};
    }
};

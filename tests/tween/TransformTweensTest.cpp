/*
 * Tweens on scene objects run here through the engine's frames, with no direct call to
 * Tweens::Update. A tween is tied to its object: destroying the object, or killing by its
 * transform, ends the tweens on it.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

class TransformTweensTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TweenSystem::Install();
    }
};

TEST_F(TransformTweensTest, MovesThroughTheFrameLoopAndDiesWithItsObject) {
    GameObject* g = CreateObject("platform");
    bool completed = false;
    TransformTweens::Move(g->transform(), {4, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Step(30);
    EXPECT_NEAR(g->transform().position().x, 2.f, 0.1f);
    auto pause = TimeScale::Pause(PauseReason::PausePanel);
    Step(30);
    EXPECT_NEAR(g->transform().position().x, 2.f, 0.1f) << "scaled tweens freeze while paused";
    // Released before the object dies: with time still frozen the tween could not complete
    // whatever happened to it, and the check below would prove nothing.
    pause.Release();
    Destroy(g);
    Step(60);
    EXPECT_FALSE(completed) << "a tween whose object died never completes";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweensTest, KillByObjectStopsEveryTweenOnIt) {
    GameObject* g = CreateObject("door");
    TransformTweens::LocalMoveY(g->transform(), 3, 1);
    TransformTweens::Scale(g->transform(), 2, 1);
    EXPECT_TRUE(Tweens::IsTweening(g->GetInstanceID()));
    // Killed before any frame has run, so both values must still be the untouched 0 and 1.
    TransformTweens::Kill(g->transform());
    Step(60);
    EXPECT_EQ(g->transform().localPosition().y, 0.f);
    EXPECT_EQ(g->transform().localScale().x, 1.f);
}

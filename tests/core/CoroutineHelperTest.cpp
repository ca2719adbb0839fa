/*
 * Checks that coroutines started through a shared host object keep running after the object that
 * was there at the start is destroyed and the scene torn down, and that the host is rebuilt on
 * demand.
 */
#include "core/CoroutineHelper.h"

#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace platform;

class CoroutineHelperTest : public EngineFixture {};

TEST_F(CoroutineHelperTest, RoutinesOutliveTheirStarterAndShareOneHost) {
    int ticks = 0;
    auto award = [&ticks]() -> Routine {
        co_await Seconds(0.1);
        ++ticks;
    };
    GameObject* boss = CreateObject("boss");
    RoutineHandle a = CoroutineHelper::NewCoroutine(award());
    RoutineHandle b = CoroutineHelper::NewCoroutine(award());
    Destroy(boss);
    scene().Teardown(); // a sub-scene change: the host is persistent
    EXPECT_EQ(scene().Find("corountine")->components().size(), 2u) << "one host component for every routine";
    Step(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(a.running());

    // A destroyed host is made again on the next use.
    Ref<GameObject> host = CoroutineHelper::Host();
    Destroy(host.Get());
    Step();
    // The reference goes empty once the destroyed host is gone, so the next routine can't be using
    // the old one.
    EXPECT_FALSE(host);
    CoroutineHelper::NewCoroutine(award());
    Step(10);
    EXPECT_EQ(ticks, 3);
}

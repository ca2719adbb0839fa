// Floating damage numbers: they appear over the hit, follow the target, rise, fade and go away on real time.
#include <gtest/gtest.h>

#include "support/UiFixture.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/DamageNumber.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

class DamageNumberTest : public UiFixture {};

TEST_F(DamageNumberTest, RisesFollowsFadesAndEnds) {
    // 108 pixels per metre, centred on the origin: (1, 0.5) m is 108, 54 pixels right of and above the
    // centre.
    RenderSystem::Install().SetView({{0, 0}, 5.f, {}});
    GameObject* monster = scene().CreateObject("monster");
    monster->transform().SetPosition({1, 0, 0});
    TimeScale::PauseToken hitStop = TimeScale::Pause(PauseReason::PausePanel);

    DamageNumber* n = DamageNumber::Spawn({1, 0.5f, 0}, 120, Color::Red(), 1.5f, &monster->transform());
    ASSERT_NE(n, nullptr);
    Ref<DamageNumber> handle = n;
    const float lifetime = n->lifetime; // read now: the number is gone when the loop below ends
    auto* text = n->GetComponent<Text>();
    EXPECT_EQ(text->text, "120");
    Vec3 start = n->transform().position();
    EXPECT_NEAR(start.x, WIDTH / 2.f + 108, 1e-2f);
    EXPECT_NEAR(start.y, HEIGHT / 2.f + 54, 1e-2f);

    monster->transform().SetPosition({2, 0, 0}); // the number keeps over the moving target
    Frame();
    Vec3 later = handle->transform().position();
    EXPECT_NEAR(later.x, WIDTH / 2.f + 216, 1e-2f);
    EXPECT_GT(later.y, start.y);
    EXPECT_FLOAT_EQ(text->color.a, 1);

    float lastY = later.y, lastAlpha = 1;
    int frames = 1;
    while (handle && frames < 200) {
        float y = handle->transform().position().y;
        EXPECT_GE(y, lastY - 1e-3f);
        EXPECT_LE(text->color.a, lastAlpha + 1e-6f);
        lastY = y;
        lastAlpha = text->color.a;
        Frame();
        ++frames;
    }
    EXPECT_FALSE(handle);
    EXPECT_LT(lastAlpha, 0.2f);
    EXPECT_NEAR(float(frames) / 60.f, lifetime, 0.05f);
}

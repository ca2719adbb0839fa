// Skin composition: the weapon matching table, and composed skins on a skeleton that is playing.
#include "core/GameExtension.h"
#include "platform/anim/SkeletonAssets.h"
#include "platform/ui/SkeletonGraphic.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(GameExtensionTest, TheWeaponWornDependsOnTheCharacterSkin) {
    // Both names must match exactly: "5" with "w6" is worn as "w8", while "W6" comes back as "W6".
    // A pair without a match, such as "3" with "w2", returns the weapon unchanged.
    struct Case {
        const char* skin;
        const char* weapon;
        const char* worn;
    } cases[] = {
        {"5", "w6", "w8"},   {"8", "w9", "w9"},   {"6", "w1", "w7_2"}, {"3", "w2", "w2"},
        {"5", "W6", "W6"},   {"7", "w5", "w5_4"}, {"5", "w1", "w1"},   {"8", "w4", "w4_5"},
        {"6", "w9", "w9_3"}, {"5", "w10", "w10"}, {"", "w3", "w3"},    {"5 ", "w3", "w3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameExtension::GetWeaponMatchingSkin(c.skin, c.weapon), c.worn)
            << c.skin << " + " << c.weapon;
    EXPECT_EQ(GameExtension::ToVector3Array({{1, 2}, {-3, 4.5f}}),
              (std::vector<Vec3>{{1, 2, 0}, {-3, 4.5f, 0}}));
}

namespace {
// A body and a weapon; the skins recolour one or the other, and "wave" keys the weapon bone.
constexpr const char* SKINNED = R"({
  "name": "skinned",
  "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "x": 1}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "weapon", "bone": "hand", "attachment": "weapon"}],
  "skins": {
    "default": {"body": {"body": {"type": "box", "width": 1, "height": 1, "color": "808080"}},
                "weapon": {"weapon": {"type": "box", "width": 1, "height": 0.1, "color": "808080"}}},
    "5": {"body": {"body": {"type": "box", "width": 1, "height": 1, "color": "ff0000"}}},
    "6": {"body": {"body": {"type": "box", "width": 1, "height": 1, "color": "0000ff"}}},
    "w6": {"weapon": {"weapon": {"type": "box", "width": 1, "height": 0.1, "color": "ffffff"}}},
    "w8": {"weapon": {"weapon": {"type": "box", "width": 1, "height": 0.1, "color": "00ff00"}}},
    "w8_2": {"weapon": {"weapon": {"type": "box", "width": 1, "height": 0.1, "color": "ffff00"}}}
  },
  "animations": {"wave": {"duration": 1, "bones": {"hand": {"rotate": [{"time": 0, "angle": 90}]}}}}
})";
} // namespace

class GameExtensionSkinTest : public AnimationFixture {};

TEST_F(GameExtensionSkinTest, MixedSkinsComposeTheCharacterThenItsMatchingWeapon) {
    // The component finds its data by address, so the data must be registered under that name
    // before Initialize runs.
    SkeletonAssets::Register("skinned", SkeletonData::Parse(SKINNED, "skinned.json"));
    GameObject* g = CreateObject("hero");
    auto* s = g->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset.address = "skinned";
    s->animationName = "wave";
    ASSERT_TRUE(s->Initialize(true));
    // Lets the animation pose the skeleton once before the skins change, so the loop tests a
    // skeleton that is already playing.
    Step();

    // A missing slot or attachment reads as the clear colour, so a skin change that loses an
    // attachment shows up as a wrong colour instead of a crash.
    auto colourOf = [&](const char* slot) {
        const Slot* sl = s->GetSkeleton()->FindSlot(slot);
        return sl && sl->GetAttachment() ? sl->GetAttachment()->color : Color::Clear();
    };
    // The colours come from the skins above: red or blue for the body, green for w8, yellow for
    // w8_2 and white for w6. The default grey is 0x80, and 128 / 255 gives 0.502.
    struct Case {
        const char* skin;
        const char* weapon;
        Color body, blade;
    } cases[] = {
        {"5", "w6", {1, 0, 0}, {0, 1, 0}},                // w6 is worn as w8 on skin 5
        {"6", "w6", {0, 0, 1}, {1, 1, 0}},                // and as w8_2 on skin 6
        {"3", "w6", {0.502f, 0.502f, 0.502f}, {1, 1, 1}}, // no skin "3": left out, w6 worn as it is
    };
    // One capture spans all the cases, so the count after the loop covers the two good skins as
    // well as the missing one.
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " + " + c.weapon);
        GameExtension::SetMixSkin(*s, c.skin, c.weapon);
        ASSERT_NE(s->GetSkeleton()->GetSkin(), nullptr);
        // The skeleton wears a newly composed skin with its own name, not the skin "5" or "6" from
        // the data.
        EXPECT_EQ(s->GetSkeleton()->GetSkin()->Name(), "character-base");
        EXPECT_NEAR(colourOf("body").r, c.body.r, 0.01f);
        EXPECT_NEAR(colourOf("body").b, c.body.b, 0.01f);
        EXPECT_NEAR(colourOf("weapon").g, c.blade.g, 0.01f);
        EXPECT_NEAR(colourOf("weapon").b, c.blade.b, 0.01f);
        // The running animation was applied again at once: the hand stays turned.
        EXPECT_NEAR(s->GetSkeleton()->FindBone("hand")->WorldRotation(), 90, 1e-3f);
    }
    EXPECT_TRUE(capture.Contains("no skin '3'"));
    // Exactly one warning: the missing skin "3" is reported once, and the other two cases log
    // none.
    EXPECT_EQ(capture.Count(LogLevel::Warn), 1u);

    // SetSkin composes a skin from the character alone, so the weapon from the last mix must not
    // survive it.
    GameExtension::SetSkin(*s, "6");
    EXPECT_EQ(s->GetSkeleton()->GetSkin()->Name(), "character-base");
    EXPECT_NEAR(colourOf("body").b, 1, 0.01f);
    EXPECT_NEAR(colourOf("weapon").r, 0.502f, 0.01f) << "the weapon falls back to the default skin";
    // The registration is shared beyond this test, so it is replaced with null before the test
    // ends.
    SkeletonAssets::Register("skinned", nullptr);
}

TEST_F(GameExtensionSkinTest, InterfaceSkeletonsTakeTheSameSkinsUnderTheirOwnNames) {
    auto data = SkeletonData::Parse(SKINNED, "skinned.json");
    GameObject* g = CreateObject("avatar");
    auto* ui = g->AddComponent<SkeletonGraphic>();
    // Set before Initialize so that the animation can start with it. The data is handed over
    // directly here, so nothing has to be registered.
    ui->startingAnimation = "wave";
    ui->Initialize(data);
    ASSERT_NE(ui->skeleton(), nullptr);
    auto colourOf = [&](const char* slot) {
        const Slot* sl = ui->skeleton()->FindSlot(slot);
        return sl && sl->GetAttachment() ? sl->GetAttachment()->color : Color::Clear();
    };
    GameExtension::SetSkin(*ui, "5");
    // On an interface skeleton SetSkin names its result "new-skin", where the scene skeleton above
    // gets "character-base" from the same call. SetMixSkin uses "character-base" on both.
    EXPECT_EQ(ui->skeleton()->GetSkin()->Name(), "new-skin");
    EXPECT_NEAR(colourOf("body").r, 1, 0.01f);
    GameExtension::SetMixSkin(*ui, "6", "w6");
    EXPECT_EQ(ui->skeleton()->GetSkin()->Name(), "character-base");
    EXPECT_NEAR(colourOf("body").b, 1, 0.01f);
    // Red and blue together single out the yellow w8_2: the green w8 has no red, and the white w6
    // would have blue as well.
    EXPECT_NEAR(colourOf("weapon").r, 1, 0.01f) << "w6 is worn as w8_2 on skin 6";
    EXPECT_NEAR(colourOf("weapon").b, 0, 0.01f);
}

// The home view dresses for the world the player has reached: each world shows its own backdrop behind the
// buttons and plays its own home music.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/SoundManager.h"
#include "meta/MainScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/util/ContentPaths.h"
#include "support/HomeFixture.h"

using namespace platform;

namespace {
// One case per world. `world` counts from 0, `background` is a sprite address without folder root
// or extension, and `music` is the name of the clip expected to play.
struct WorldHome {
    int world;
    const char* background;
    const char* music;
};
} // namespace

// The base fixture brings no parameter of its own, so WithParamInterface is mixed in to make
// GetParam() and TEST_P work.
class HomeWorldsScenarioTest : public HomeFixture, public testing::WithParamInterface<WorldHome> {
protected:
    // A profile whose frontier stands at the first level of the case's world.
    void RegisterExtras() override {
        Storage::Current().SetInt("world-level", GetParam().world);
        Storage::Current().SetInt("map-level", 0);
    }
};

TEST_P(HomeWorldsScenarioTest, TheHomeViewShowsTheBackdropAndPlaysTheMusicOfTheFrontierWorld) {
    const WorldHome& c = GetParam();
    WaitForHome();
    auto* home = scene().FindObjectOfType<MainScene>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->m_background);
    EXPECT_EQ(home->m_background->sprite.address, c.background);
    // A matching address proves only the name, so the source art is looked up too:
    // "ui/home/home-bg-woods" must exist as art/ui/home/home-bg-woods.svg.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SourceContentDir()) / "art" /
                                        (std::string(c.background) + ".svg")))
        << "the backdrop ships";
    // The music source may appear some frames after the view, so this steps up to 360 frames and
    // stops early once there is one. Running out of frames is caught by the assertion below, which
    // also stops before a null source or clip is read.
    for (int i = 0; i < 60 * 6 && !SoundManager::GetSource(); ++i)
        Step();
    AudioSource* music = SoundManager::GetSource();
    ASSERT_TRUE(music && music->clip) << "the home music starts";
    EXPECT_EQ(music->clip->name(), c.music);
}

INSTANTIATE_TEST_SUITE_P(Worlds, HomeWorldsScenarioTest,
                         testing::Values(WorldHome{0, "ui/home/home-bg-woods", "music-home-woods"},
                                         WorldHome{1, "ui/home/home-bg-caverns", "music-home-caverns"},
                                         WorldHome{2, "ui/home/home-bg-sky", "music-home-sky"},
                                         WorldHome{3, "ui/home/home-bg-frost", "music-home-frost"}),
                         [](const testing::TestParamInfo<WorldHome>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // number is used and not the address; world 0 becomes "world_1".
                             return "world_" + std::to_string(info.param.world + 1);
                         });

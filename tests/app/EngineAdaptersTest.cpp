// Where the engine modules meet, as RegisterEngineComponents wires them: a confiner reads its box from a
// collider, timelines come from the content catalogue, a timeline's animation track poses a skeleton, and a
// skeleton's bounding box shapes a polygon collider.
#include <gtest/gtest.h>
#include "platform/util/ContentPaths.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonBoundingBoxFollower.h"
#include "platform/app/EngineRegistration.h"
#include "platform/asset/Assets.h"
#include "platform/camera/Confiner2D.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/SkeletonBoundingBoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/TimelineAsset.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class EngineAdaptersTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
    }
    static SkeletonAnimation* Figure(const std::string& name, const std::string& animation) {
        auto* s = CreateObject(name)->AddComponent<SkeletonAnimation>();
        s->skeletonDataAsset.address = "test-figure";
        s->animationName = animation;
        s->loop = false;
        s->Initialize(true);
        return s;
    }
    // What a skeleton shows: the swinging arm's world angle and the weapon slot's attachment.
    static std::pair<float, std::string> Look(const SkeletonAnimation& s) {
        return {s.GetSkeleton()->FindBone("arm-front")->WorldRotation(),
                s.GetSkeleton()->FindSlot("weapon")->AttachmentName()};
    }
    // A figure that plays `animation` from its start and is advanced by hand to `time`.
    static std::pair<float, std::string> Reference(const std::string& animation, float time) {
        SkeletonAnimation* ref = Figure("reference", animation);
        ref->SetEnabled(false); // the animation system leaves it alone
        ref->Advance(time);
        auto look = Look(*ref);
        Destroy(&ref->gameObject());
        return look;
    }
};
} // namespace

TEST_F(EngineAdaptersTest, AConfinerTakesTheBoxOfTheColliderOnItsBoundingObject) {
    GameObject* bounds = CreateObject("bounds");
    bounds->transform().SetPosition({5, 1, 0});
    auto* box = bounds->AddComponent<BoxCollider2D>();
    box->SetSize({20, 10});
    box->SetIsTrigger(true);
    auto* confiner = CreateObject("vcam")->AddComponent<Confiner2D>();
    confiner->SetShapeObject(bounds);
    ASSERT_TRUE(confiner->Shape().has_value());
    const Rect r = *confiner->Shape();
    EXPECT_NEAR(r.x, -5, 1e-4f);
    EXPECT_NEAR(r.y, -4, 1e-4f);
    EXPECT_NEAR(r.width, 20, 1e-4f);
    EXPECT_NEAR(r.height, 10, 1e-4f);

    box->SetEnabled(false);
    EXPECT_FALSE(confiner->Shape().has_value()) << "a switched-off collider gives no box";
    confiner->SetShapeObject(CreateObject("no-collider"));
    EXPECT_FALSE(confiner->Shape().has_value());
}

TEST_F(EngineAdaptersTest, TimelinesLoadThroughTheCatalogueOnceAndUnknownAddressesSaySo) {
    Assets::InitializeAsync(platform::BuildContentDir());
    auto timeline = TimelineLibrary::Get("ui-demo-timeline");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->name, "ui-demo-timeline");
    EXPECT_DOUBLE_EQ(timeline->duration, 4.5);
    EXPECT_EQ(timeline->tracks.size(), 4u);
    EXPECT_FALSE(Assets::IsLoaded("ui-demo-timeline")) << "the parsed timeline is kept, not its JSON";
    EXPECT_EQ(TimelineLibrary::Get("ui-demo-timeline"), timeline);

    LogCapture log;
    EXPECT_EQ(TimelineLibrary::Get("no-such-timeline"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no-such-timeline")) << "the failure names the address";
}

TEST_F(EngineAdaptersTest, AnAnimationTrackPosesTheSkeletonAtTheTimelinesTimeAndThenLetsGo) {
    // Wrapping and holding, posed directly.
    SkeletonAnimation* figure = Figure("figure", "idle");
    const auto at = [&](double t, bool loop) {
        figure->PoseAt("attack", t, loop);
        return Look(*figure);
    };
    EXPECT_EQ(at(0.2, false), Reference("attack", 0.2f));
    EXPECT_EQ(at(0.7, true), at(0.2, true)) << "a looping clip wraps past the end (0.5 s)";
    EXPECT_EQ(at(3.0, false), Reference("attack", 0.5f)) << "a clip that does not loop holds its end";

    // Through a director: the track poses in the same frame the skeleton's own tracks run, and wins.
    auto asset = TimelineAsset::FromText(R"({"tracks": [{"type": "animation", "binding": "/figure",
        "clips": [{"start": 0, "duration": 0.4, "animation": "attack", "loop": false}]}]})",
                                         "attack.json");
    ASSERT_NE(asset, nullptr);
    auto* director = CreateObject("director")->AddComponent<PlayableDirector>();
    director->SetAsset(asset);
    director->Play();
    Step(12);
    ASSERT_TRUE(figure->PosedByTimeline());
    EXPECT_EQ(Look(*figure), Reference("attack", float(director->time())));
    Step(30); // past the clip: its end pose once, then the figure's own idle again
    EXPECT_FALSE(figure->PosedByTimeline());
    EXPECT_EQ(figure->CurrentAnimationName(), "idle");
    EXPECT_NE(Look(*figure), Reference("attack", 0.4f));
}

TEST_F(EngineAdaptersTest, ABoundingBoxShapesItsPolygonColliderAsTheSkeletonMoves) {
    GameObject* g = CreateObject("figure");
    g->transform().SetPosition({3, 0, 0});
    auto* skeleton = g->AddComponent<SkeletonAnimation>();
    skeleton->skeletonDataAsset.address = "test-figure";
    skeleton->animationName = "attack";
    skeleton->Initialize(true);
    auto* follower = g->AddComponent<SkeletonBoundingBoxFollower>();
    follower->slotName = "weapon";
    follower->attachmentName = "weapon-hitbox";
    auto* collider = g->AddComponent<PolygonCollider2D>();
    auto* feed = g->AddComponent<SkeletonBoundingBoxCollider>();

    Step();
    ASSERT_TRUE(follower->HasShape());
    EXPECT_EQ(collider->points(), follower->LocalPoints());
    std::vector<Vec2> world = follower->WorldPoints();
    Vec2 centre;
    for (Vec2 p : world)
        centre += p / float(world.size());
    EXPECT_EQ(Physics2D::OverlapPoint(centre), collider) << "the collider stands where the blade is";

    const int before = feed->ShapeChanges();
    Step(10); // the swing moves the blade every frame
    EXPECT_GE(feed->ShapeChanges() - before, 9);
    EXPECT_EQ(collider->points(), follower->LocalPoints());

    follower->slotName = "head"; // no bounding box there
    Step();
    EXPECT_FALSE(collider->enabled());
    follower->slotName = "weapon";
    Step();
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(collider->points(), follower->LocalPoints());
}

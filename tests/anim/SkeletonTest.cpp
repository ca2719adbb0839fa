/*
 * Tests the skeleton without components or a scene: bone transforms, mirroring, bounding boxes,
 * skins, draw lists and the triangulation of outlines. Poses are changed on the skeleton first,
 * then UpdateWorldTransform turns them into world values, and only then are positions, polygons or
 * draw lists read. The figure's data is loaded once and shared, while each fixture test gets a
 * skeleton of its own to change.
 */
#include "platform/anim/Skeleton.h"
#include "platform/util/ContentPaths.h"
#include "platform/anim/SkeletonDrawList.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {
std::shared_ptr<const SkeletonData> Figure() {
    static auto data =
        SkeletonData::LoadFile(std::string(platform::SourceContentDir()) + "/skeletons/test-figure.json");
    return data;
}

// Compares each axis on its own; the text names the bone or corner when a loop fails.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

class SkeletonTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a figure that did not load is
    // reported once per test at this place.
    void SetUp() override { ASSERT_TRUE(Figure()); }
    Skeleton skeleton{Figure()};
};
} // namespace

// Setup pose of the test figure: torso up from the hip, arms hanging from the shoulder, weapon pointing
// forward from the front hand.
TEST_F(SkeletonTest, WorldTransformsFollowTheHierarchy) {
    // The rotations are world angles. The front arm at (0, 1.3) is turned by -90 and points down,
    // so the weapon, 0.5 along it, lands at (0, 0.8), while its own angle in the world is back at
    // 0.
    struct Case {
        const char* bone;
        Vec2 position;
        float rotation;
    } cases[] = {
        {"hip", {0, 0.85f}, 0},        {"torso", {0, 0.85f}, 90}, {"head", {0, 1.4f}, 90},
        {"arm-front", {0, 1.3f}, -90}, {"weapon", {0, 0.8f}, 0},  {"shin-front", {0.04f, 0.43f}, -90},
    };
    skeleton.UpdateWorldTransform();
    for (const Case& c : cases) {
        const Bone* b = skeleton.FindBone(c.bone);
        ASSERT_NE(b, nullptr) << c.bone;
        ExpectNear(b->WorldPosition(), c.position, c.bone);
        EXPECT_NEAR(b->WorldRotation(), c.rotation, 1e-3f) << c.bone;
        // Going to the world and back must return the same point, which checks the inverse for
        // turned bones too.
        ExpectNear(b->WorldToLocal(b->LocalToWorld({0.3f, -0.2f})), {0.3f, -0.2f}, c.bone);
    }
}

TEST_F(SkeletonTest, NegativeScaleXMirrorsEveryBoneAboutTheSkeletonOrigin) {
    skeleton.x = 2;
    // In the setup pose most of the listed bones lie on the vertical axis, where a mirror changes
    // nothing. Raising the arm gives it something to move.
    skeleton.Bones()[size_t(Figure()->FindBoneIndex("arm-front"))].rotation = 150; // an asymmetric pose
    skeleton.UpdateWorldTransform();
    std::vector<Vec2> facingRight;
    // Positions are copied out first, as the next update overwrites them in the bones.
    for (const Bone& b : skeleton.Bones())
        facingRight.push_back(b.WorldPosition());
    skeleton.SetFlipX(true);
    skeleton.UpdateWorldTransform();
    for (const Bone& b : skeleton.Bones()) {
        Vec2 p = facingRight[size_t(b.Index())];
        // The mirror axis is the skeleton's x of 2, not the world's 0: a bone at 2.3 must end up
        // at 1.7, with its height unchanged.
        ExpectNear(b.WorldPosition(), {2 - (p.x - 2), p.y}, b.Name());
    }
}

TEST_F(SkeletonTest, BoundingBoxWorldPolygon) {
    // The weapon bone sits at (0, 0.8) pointing along +x; flipped, the box extends to -x.
    for (bool flip : {false, true}) {
        skeleton.SetFlipX(flip);
        skeleton.UpdateWorldTransform();
        auto polygon = skeleton.AttachmentWorldVertices("weapon", "weapon-hitbox");
        ASSERT_EQ(polygon.size(), 4u);
        const float s = flip ? -1.0f : 1.0f;
        // The box is 0.65 long and 0.12 high, centred on the weapon's height of 0.8. Corners keep
        // their index when flipped, so the flipped outline runs clockwise; callers that need a
        // fixed winding must reorder it.
        const Vec2 expected[] = {{0, 0.74f}, {0.65f * s, 0.74f}, {0.65f * s, 0.86f}, {0, 0.86f}};
        for (size_t i = 0; i < 4; ++i)
            ExpectNear(polygon[i], expected[i], "corner " + std::to_string(i));
    }
}

TEST_F(SkeletonTest, SkinsFallBackToDefaultAndCompose) {
    // The lambdas look the attachment up on each call, because changing the skin changes what the
    // slot shows.
    auto torsoColor = [&] { return skeleton.FindSlot("torso")->GetAttachment()->color; };
    auto armColor = [&] { return skeleton.FindSlot("arm-front")->GetAttachment()->color; };
    const Color defaultTorso = torsoColor(), defaultArm = armColor();
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_NE(torsoColor(), defaultTorso);
    EXPECT_EQ(armColor(), defaultArm); // red has no arm: default's
    // The same two skins are combined in both orders. Both have a torso, so only the order can
    // decide which colour is seen.
    skeleton.SetSkin(Figure()->ComposeSkin("mixed", {"red", "default"}));
    EXPECT_EQ(torsoColor(), defaultTorso) << "the later skin wins";
    skeleton.SetSkin(Figure()->ComposeSkin("mixed", {"default", "red"}));
    EXPECT_NE(torsoColor(), defaultTorso);
}

TEST_F(SkeletonTest, MissingNamesLogAndChangeNothing) {
    LogCapture capture;
    Log::SetConsole(false);
    // A skin other than the default is set first, so the check below can tell "kept" from "reset
    // to default".
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_FALSE(skeleton.SetSkin("no-such-skin"));
    EXPECT_EQ(skeleton.GetSkin()->Name(), "red");
    EXPECT_EQ(skeleton.FindSlot("no-such-slot"), nullptr);
    EXPECT_EQ(skeleton.FindBone("no-such-bone"), nullptr);
    EXPECT_FALSE(skeleton.SetAttachment("weapon", "no-such-attachment"));
    EXPECT_EQ(skeleton.FindSlot("weapon")->AttachmentName(), "weapon");
    EXPECT_TRUE(skeleton.AttachmentWorldVertices("no-such-box-slot", "x").empty());
    auto composed = Figure()->ComposeSkin("mixed", {"red", "no-such-part"});
    // The unknown part is left out and the rest is still composed, so the result holds exactly
    // what "red" holds.
    EXPECT_EQ(composed->AttachmentCount(), Figure()->FindSkin("red")->AttachmentCount());
    for (const char* name : {"no-such-skin", "no-such-slot", "no-such-bone", "no-such-attachment",
                             "no-such-box-slot", "no-such-part"})
        EXPECT_TRUE(capture.Contains(LogLevel::Warn, name)) << name;
    Log::SetConsole(true);
}

TEST(SkeletonDrawColorTest, TintSlotAndFillFlash) {
    // Tint, slot and attachment are multiplied per channel, then red, green and blue move towards
    // the fill by the phase; alpha ignores the fill. In the fourth row red is 1 * 0.5 * 0.2 = 0.1,
    // and halfway to 1 that is 0.55, while alpha is 0.5 * 1 * 0.5 = 0.25.
    struct Case {
        Color tint, slot, attachment, fill;
        float phase;
        Color expected;
    } cases[] = {
        {Color::White(),
         Color::White(),
         {0.2f, 0.4f, 0.6f, 0.5f},
         Color::White(),
         0,
         {0.2f, 0.4f, 0.6f, 0.5f}},
        {Color::White(), Color::White(), {0.2f, 0.4f, 0.6f, 0.5f}, Color::White(), 1, {1, 1, 1, 0.5f}},
        {Color::White(),
         Color::White(),
         {0.2f, 0.4f, 0.6f, 0.5f},
         Color::White(),
         0.5f,
         {0.6f, 0.7f, 0.8f, 0.5f}},
        {{1, 1, 1, 0.5f},
         {0.5f, 1, 1, 1},
         {0.2f, 0.4f, 0.6f, 0.5f},
         Color::Red(),
         0.5f,
         {0.55f, 0.2f, 0.3f, 0.25f}},
        {Color::White(), Color::White(), Color::White(), Color::Red(), 3, {1, 0, 0, 1}}, // phase clamped to 1
    };
    for (const Case& c : cases) {
        Color got = DrawColor(c.tint, c.slot, c.attachment, c.fill, c.phase);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f);
    }
}

TEST_F(SkeletonTest, DrawListInSlotOrderWithFlashAndTint) {
    skeleton.UpdateWorldTransform();
    auto list = BuildDrawList(skeleton);
    ASSERT_EQ(list.size(), skeleton.Slots().size()); // bounding boxes are never shown
    // Strictly rising slot numbers prove both the drawing order and that no slot appears twice.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].slot, list[i].slot);
    // A polygon of n corners splits into n - 2 triangles with three indices each: 4 corners give 6
    // indices.
    for (const DrawPolygon& p : list)
        EXPECT_EQ(p.Triangles().size(), (p.vertices.size() - 2) * 3);

    skeleton.fillColor = Color::Red();
    skeleton.fillPhase = 1;
    auto flashed = BuildDrawList(skeleton);
    ASSERT_EQ(flashed.size(), list.size());
    for (size_t i = 0; i < flashed.size(); ++i) {
        EXPECT_EQ(flashed[i].color, (Color{1, 0, 0, list[i].color.a})) << "alpha kept";
        ExpectNear(flashed[i].vertices[0], list[i].vertices[0], "same shape");
    }
    // A fully transparent skeleton yields no polygons at all, rather than invisible ones.
    skeleton.color.a = 0;
    EXPECT_TRUE(BuildDrawList(skeleton).empty());
}

TEST(TriangulateTest, TrianglesCoverTheOutline) {
    // The L and the arrow have an inward corner, which a simple fan from one vertex may get wrong.
    // The last outline runs clockwise, against the order the triangles must have.
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"arrow", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}},
        {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        Attachment a = Attachment::MakePolygon("p", AttachmentType::Polygon, c.outline, Color::White());
        ASSERT_EQ(a.triangles.size(), (c.outline.size() - 2) * 3) << c.name;
        float covered = 0;
        for (size_t t = 0; t < a.triangles.size(); t += 3) {
            // Indices refer to the attachment's own vertices, not to the outline passed in, whose
            // order may differ.
            std::vector<Vec2> tri = {a.vertices[a.triangles[t]], a.vertices[a.triangles[t + 1]],
                                     a.vertices[a.triangles[t + 2]]};
            float area = SignedArea(tri);
            EXPECT_GT(area, 0) << c.name << " triangle " << t / 3;
            covered += area;
        }
        // The outline's area is negative when it runs clockwise, hence fabs. For the L, four
        // triangles must add up to 3; for the arrow, two must add up to 1.5.
        EXPECT_NEAR(covered, std::fabs(SignedArea(c.outline)), 1e-5f) << c.name;
    }
}

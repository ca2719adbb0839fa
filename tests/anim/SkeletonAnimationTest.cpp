// The skeleton component through the engine frame loop: queued animations, events per pass, listeners that
// destroy their object, mirroring, followers and after-images.
#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonBoundingBoxFollower.h"
#include "platform/anim/SkeletonGhostRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/AnimationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace platform;

namespace {
using Lines = std::vector<std::string>;
}

// Adds nothing to AnimationFixture; the separate class only gives these tests a suite name of
// their own.
class SkeletonAnimationTest : public AnimationFixture {};

TEST_F(SkeletonAnimationTest, AQueuedAnimationStartsWhenTheCurrentOneCompletesAndEventsFireOncePerPass) {
    SkeletonAnimation* s = Figure();
    Lines log;
    // emplace keeps the first frame noted for a text, so later passes that log "event hit" or
    // "complete attack" again do not overwrite it.
    std::map<std::string, int64_t> frameOf;
    auto note = [&](const std::string& what) {
        log.push_back(what);
        frameOf.emplace(what, Time::frameCount());
    };
    // The listeners are attached before the first SetAnimation, so the start of "idle" is logged
    // as well.
    s->Listen(s->onStart, [&](TrackEntry& e) { note("start " + e.AnimationName()); });
    s->Listen(s->onComplete, [&](TrackEntry& e) { note("complete " + e.AnimationName()); });
    s->Listen(s->onEvent, [&](TrackEntry&, const AnimationEvent& ev) { note("event " + ev.name); });

    s->SetAnimation(0, "idle", false);     // one pass of 1 s
    s->AddAnimation(0, "attack", true, 0); // 0.5 s passes, "hit" at 0.25 s of each
    Step(140); // 2.33 s: idle, then attack from 1.0 s with hits at 1.25, 1.75 and 2.25 s

    // Comparing the whole list also shows what must not happen: a looping entry completes at the
    // end of each pass, here at 1.5 and 2.0 s, but "start attack" appears once only.
    EXPECT_EQ(log, (Lines{"start idle", "complete idle", "start attack", "event hit", "complete attack",
                          "event hit", "complete attack", "event hit"}));
    EXPECT_EQ(frameOf["start attack"], frameOf["complete idle"])
        << "the queued entry starts in the frame the first ends";
    // One second of "idle" at 60 steps a second ends near frame 60. The tolerance of one frame
    // absorbs rounding in the summed frame times.
    EXPECT_NEAR(double(frameOf["complete idle"]), 60, 1);
    EXPECT_EQ(s->CurrentAnimationName(0), "attack");
}

TEST_F(SkeletonAnimationTest, AnInactiveOrFrozenSkeletonDoesNotMoveOrRaiseEvents) {
    // Each way of holding a skeleton still is paired with the call that undoes it. The pause goes
    // through TimeScale, which is not part of the figure, so without its release it would outlast
    // the case and freeze the ones after it.
    struct Case {
        const char* name;
        std::function<void(SkeletonAnimation&)> hold;
        std::function<void(SkeletonAnimation&)> release;
    } cases[] = {
        {"inactive object", [](SkeletonAnimation& s) { s.gameObject().SetActive(false); },
         [](SkeletonAnimation& s) { s.gameObject().SetActive(true); }},
        {"disabled component", [](SkeletonAnimation& s) { s.SetEnabled(false); },
         [](SkeletonAnimation& s) { s.SetEnabled(true); }},
        {"time scale 0", [](SkeletonAnimation& s) { s.timeScale = 0; },
         [](SkeletonAnimation& s) { s.timeScale = 1; }},
        {"game paused", [](SkeletonAnimation&) { TimeScale::SetEffect(0); },
         [](SkeletonAnimation&) { TimeScale::SetEffect(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* s = Figure("figure", "attack");
        int hits = 0;
        s->Listen(s->onEvent, [&](TrackEntry&, const AnimationEvent&) { ++hits; });
        // No step runs between creating the figure and holding it, which is why the track time can
        // be compared with exactly 0 below.
        c.hold(*s);
        // 30 steps are 0.5 s, a full pass of "attack", so a skeleton that was still running would
        // have raised its "hit" at 0.25 s.
        Step(30);
        EXPECT_EQ(hits, 0);
        EXPECT_FLOAT_EQ(s->GetCurrent(0)->TrackTime(), 0);
        c.release(*s);
        // Time spent on hold must not be caught up. Another 0.5 s from a track time of 0 passes
        // one hit at 0.25 s; with the held time added the track would reach 1.0 s and pass a
        // second hit at 0.75 s.
        Step(30);
        EXPECT_EQ(hits, 1);
        // The listener holds a reference to this iteration's hits, so the figure is destroyed, and
        // a step run to carry that out, before the variable goes out of scope.
        Destroy(&s->gameObject());
        Step();
    }
    // Real time runs on while the game is paused.
    SkeletonAnimation* ui = Figure("popup", "attack");
    // The same pause that stopped the figure above must not stop this one: 30 steps give about 0.5
    // s of real time, and the 0.4 s limit below leaves room for rounding.
    ui->useUnscaledTime = true;
    TimeScale::SetEffect(0);
    Step(30);
    EXPECT_GT(ui->GetCurrent(0)->TrackTime(), 0.4f);
}

TEST_F(SkeletonAnimationTest, ListenersMayReplaceTheAnimationOrDestroyTheObject) {
    // The action runs inside the completion callback, while the component is still raising its
    // event. survives tells whether the object must still exist when the steps are over.
    struct Case {
        const char* name;
        std::function<void(SkeletonAnimation&)> onComplete;
        bool survives;
    } cases[] = {
        {"set another animation", [](SkeletonAnimation& s) { s.SetAnimation(0, "idle", true); }, true},
        {"destroy at the end of the frame", [](SkeletonAnimation& s) { Destroy(&s.gameObject()); }, false},
        {"destroy at once", [](SkeletonAnimation& s) { Scene::Get().DestroyImmediate(&s.gameObject()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation* s = Figure();
        // The raw pointer dangles once a case has destroyed the object. The Ref turns false
        // instead, so everything after the steps goes through it.
        Ref<SkeletonAnimation> ref(s);
        int completes = 0, laterListener = 0;
        // The action is copied into the closure. The count is raised before the action runs,
        // because that action may destroy the component whose event is being handled.
        s->Listen(s->onComplete, [&, fn = c.onComplete](TrackEntry&) {
            ++completes;
            fn(*ref);
        });
        // A second listener of the same call, and the entry's own, run or are skipped safely.
        s->Listen(s->onComplete, [&](TrackEntry&) { ++laterListener; });
        s->SetAnimation(0, "attack", false);
        s->AddAnimation(0, "run", true, 0);
        // One second is enough for "attack" to end at 0.5 s, but too short for a second
        // completion: the looping "idle" that replaces it would complete at 1.5 s, and the queued
        // "run" of 0.6 s at 1.1 s. So one call is expected in each case.
        Step(60);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(bool(ref), c.survives);
        // The later listener is checked only when the object lives on. After a destruction either
        // outcome is accepted, as long as nothing crashes.
        if (c.survives) {
            EXPECT_EQ(laterListener, 1);
            EXPECT_EQ(ref->CurrentAnimationName(0), "idle") << "the run that followed was replaced";
            Destroy(&ref->gameObject());
            Step();
        }
    }
}

TEST_F(SkeletonAnimationTest, ANegativeXScaleMirrorsTheDrawnFigure) {
    SkeletonAnimation* right = Figure("right", "attack");
    SkeletonAnimation* left = Figure("left", "attack");
    left->transform().SetLocalScale({-1, 1, 1});
    Step(12); // mid-swing: an asymmetric pose
    CapturingRenderer r;
    r.SetWorldView({{0, 1}, 2, {}});
    r.BeginFrame(Color::Black());
    // The order of the Draw calls decides the batches: the unmirrored figure becomes batch 0 and
    // the mirrored one batch 1.
    right->Draw(r);
    left->Draw(r);
    ASSERT_EQ(r.batches.size(), 2u) << "one mesh per skeleton";
    const auto& a = r.batches[0];
    const auto& b = r.batches[1];
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 30u);
    // World x = 0, where both figures stand, falls on the middle column of the screen. A vertex 30
    // pixels to the right of it must therefore have its partner 30 pixels to the left.
    const float centreX = float(r.ScreenSize().width) / 2;
    float widest = 0;
    // Vertices are compared index by index, so mirroring may move them but must not change the
    // order in which they are emitted.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i].x - centreX, -(a[i].x - centreX), 0.01f) << i;
        EXPECT_NEAR(b[i].y, a[i].y, 0.01f) << i;
        widest = std::max(widest, std::abs(a[i].x - centreX));
    }
    // Guards against an empty success: vertices that all lay on the centre line would pass the
    // mirror checks without showing anything.
    EXPECT_GT(widest, 20.0f) << "the figure is not drawn on its axis of symmetry";
    // Bounds follow the drawing.
    const Rect ra = right->Bounds(), rb = left->Bounds();
    // Mirroring swaps the edges, so the new left edge is the old right edge negated. A rectangle
    // from -0.2 to 0.8 becomes one from -0.8 to 0.2, with the same width of 1.
    EXPECT_NEAR(rb.x, -ra.xMax(), 1e-4f);
    EXPECT_NEAR(rb.width, ra.width, 1e-4f);
}

TEST_F(SkeletonAnimationTest, FollowersTrackTheirBoneAndBoundingBoxThroughAMirror) {
    for (float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        SkeletonAnimation* s = Figure("figure", "attack");
        s->transform().SetPosition({3, 1, 0});
        s->transform().SetLocalScale({facing, 1, 1});
        // The sword is a child of the figure. The bone follower is given only a bone name and has
        // to find its skeleton from there, while the box follower is handed the skeleton directly.
        GameObject* sword = CreateObject("sword", &s->gameObject());
        auto* follower = sword->AddComponent<BoneFollower>();
        follower->boneName = "weapon";
        auto* box = sword->AddComponent<SkeletonBoundingBoxFollower>();
        box->skeletonAnimation = s;
        box->slotName = "weapon";
        Step(9);

        const Bone* bone = s->GetSkeleton()->FindBone("weapon");
        const Vec2 expected = s->BoneWorldPosition("weapon");
        EXPECT_NEAR(sword->transform().position().x, expected.x, 1e-4f);
        EXPECT_NEAR(sword->transform().position().y, expected.y, 1e-4f);
        // The object's x axis points along the drawn bone (reversed under the mirror, with a mirrored scale).
        const Vec2 along = (s->SkeletonToWorld(bone->LocalToWorld({1, 0})) - expected).Normalized();
        const Vec2 right = sword->transform().TransformVector({1, 0, 0}).xy().Normalized();
        EXPECT_NEAR(right.x, along.x, 1e-3f);
        EXPECT_NEAR(right.y, along.y, 1e-3f);
        EXPECT_EQ(sword->transform().lossyScale().x < 0, facing < 0);

        // The hit box is the weapon's box in the world, counter-clockwise either way.
        ASSERT_TRUE(box->HasShape());
        EXPECT_EQ(box->FollowedAttachment(), "weapon-hitbox");
        const std::vector<Vec2>& world = box->WorldPoints();
        // A mirror turns a counter-clockwise outline clockwise, so the follower has to reverse the
        // points for a figure facing left. That is why the corners below are looked up in any
        // order rather than by index.
        EXPECT_GT(SignedArea(world), 0);
        std::vector<Vec2> drawn = s->GetSkeleton()->AttachmentWorldVertices("weapon", "weapon-hitbox");
        for (Vec2 p : drawn) {
            const Vec2 w = s->SkeletonToWorld(p);
            EXPECT_TRUE(std::any_of(world.begin(), world.end(),
                                    [&](Vec2 q) { return Vec2::Distance(q, w) < 1e-4f; }));
        }
        // In the follower's own space the box sits on its origin, as a collider there wants it.
        const Rect local = BoundsOf(box->LocalPoints());
        // The mirror is carried by the follower's own scale, so its local points are the same for
        // both facings: from 0 to 0.65 along +x.
        EXPECT_NEAR(local.x, 0, 1e-3f);
        EXPECT_NEAR(local.width, 0.65f, 1e-3f);
        Destroy(&s->gameObject());
        Step();
    }
}

TEST_F(SkeletonAnimationTest, AfterImagesStayWhereTheyWereTakenAndFadeOut) {
    SkeletonAnimation* s = Figure("boss", "run");
    s->sortingLayer = "Characters";
    s->sortingOrder = 4;
    auto* ghosts = s->gameObject().AddComponent<SkeletonGhostRenderer>();
    ghosts->spawnInterval = 0.1f;
    ghosts->fadeTime = 0.3f;
    ghosts->SetGhosting(true);
    // The first copy comes on step 1 and the next ones 6 and 12 steps later, on steps 7 and 13.
    // The thirteenth step is thus the one that brings the third copy.
    for (int i = 0; i < 13; ++i) { // 0.22 s while dashing right at 6 m/s
        s->transform().Translate({0.1f, 0, 0});
        Step();
    }
    ghosts->SetGhosting(false);
    const int spawned = ghosts->Ghosts().SpawnCount();
    EXPECT_EQ(spawned, 3) << "the first copy at once, then one every 0.1 s";
    // Neither value was set on the ghosts; both come from the skeleton, with the order lowered
    // from 4 to 3.
    EXPECT_EQ(ghosts->sortingLayer, "Characters");
    EXPECT_EQ(ghosts->sortingOrder, 3) << "drawn just behind the skeleton";
    // The oldest copy was left near the start, behind the skeleton that moved on.
    EXPECT_LT(ghosts->Bounds().x, s->Bounds().x - 0.5f);
    // 0.5 s is longer than the fade time of 0.3 s, so even the copy taken on the last dashing step
    // has to be gone.
    Step(30);
    EXPECT_EQ(ghosts->Ghosts().SpawnCount(), spawned) << "off stops spawning at once";
    EXPECT_TRUE(ghosts->Ghosts().Ghosts().empty()) << "existing copies finish fading";
}

TEST_F(SkeletonAnimationTest, MissingDataOrAnimationIsLoggedOnceAndChangesNothing) {
    LogCapture capture;
    GameObject* g = CreateObject("ghost");
    auto* s = g->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset.address = "no-such-skeleton";
    EXPECT_FALSE(s->Initialize(true));
    EXPECT_FALSE(s->SetAnimation(0, "idle", true));
    // A component that failed to load stays in the scene, and the frame loop must be able to run
    // over it.
    Step(3);
    EXPECT_TRUE(capture.Contains("no-such-skeleton"));

    SkeletonAnimation* figure = Figure("figure", "idle");
    EXPECT_FALSE(figure->SetAnimation(0, "fly", true));
    EXPECT_FALSE(figure->SetSkin("no-such-skin"));
    // The refused calls leave the running animation in place instead of clearing the track.
    EXPECT_EQ(figure->CurrentAnimationName(0), "idle");
    EXPECT_TRUE(capture.Contains("no animation 'fly'"));

    // An effect whose animation is missing still removes itself.
    SkeletonAnimation* effect = Figure("effect");
    // Taken before the call, because the object is gone after the next step and the raw pointer
    // could not be asked.
    Ref<GameObject> effectObject(&effect->gameObject());
    EXPECT_FALSE(effect->PlayOnceThenDestroy("explode"));
    Step();
    EXPECT_FALSE(effectObject);
    SkeletonAnimation* done = Figure("effect");
    Ref<GameObject> doneObject(&done->gameObject());
    EXPECT_TRUE(done->PlayOnceThenDestroy("attack"));
    // "attack" lasts 0.5 s: after 20 steps (0.33 s) the object must still be there, after 40 (0.67
    // s) it must not.
    Step(20);
    EXPECT_TRUE(doneObject);
    Step(20);
    EXPECT_FALSE(doneObject) << "destroyed when its animation completed";
}

/*
 * Checks how timeline text becomes an asset: which values are read, sorted or filled in, what is
 * reported for bad data, and how the library finds assets by address. A fault inside the tracks is
 * logged with file name and path while the asset is still returned; text that is not a JSON object
 * yields null. The library test puts its own resolver in place and counts how often it is asked.
 */
#include "platform/timeline/TimelineAsset.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class TimelineAssetTest : public EngineFixture {};

// Searches depth first, a track before its children, and returns the first match or null. The
// pointer leads into the asset's own lists, so the asset has to outlive it.
const TrackDefinition* FindTrack(const std::vector<TrackDefinition>& tracks, const std::string& name) {
    for (auto& t : tracks) {
        if (t.name == name)
            return &t;
        if (auto* c = FindTrack(t.children, name))
            return c;
    }
    return nullptr;
}
} // namespace

TEST_F(TimelineAssetTest, ReadsEveryTrackKindAndDerivesAMissingDuration) {
    // No duration is given, so the latest end counts: the clips end at 3 and 5.5, the last key is
    // at 1 and the marker at 6, which makes 6.
    auto a = TimelineAsset::FromText(R"({"name": "rescue", "tracks": [
      {"type": "group", "name": "g", "muted": true, "children": [
        {"type": "activation", "name": "act", "binding": "", "postPlayback": "LeaveAsIs",
         "clips": [{"start": 2, "duration": 1}, {"start": 0.5, "duration": 1}]}]},
      {"type": "animation", "name": "anim", "binding": "/hero/body",
       "clips": [{"start": 0, "duration": 5.5, "animation": "idle"}]},
      {"type": "transform", "name": "tr", "keys": [{"time": 1, "rotation": [0, 0, 90]}, {"time": 0, "position": [1, 2]}]},
      {"type": "signal", "name": "sig", "binding": null, "markers": [{"time": 6, "signal": "OnRescue"}]}]})",
                                     "rescue.json");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "rescue");
    EXPECT_DOUBLE_EQ(a->duration, 6) << "the last marker ends it";
    const TrackDefinition* act = FindTrack(a->tracks, "act");
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->kind, TrackKind::Activation);
    // An empty binding is kept as an empty string, while a null one, as on "sig" below, leaves the
    // optional empty. The two must stay distinct.
    EXPECT_EQ(act->binding, std::optional<std::string>(""));
    EXPECT_EQ(act->postPlayback, PostPlaybackState::LeaveAsIs);
    ASSERT_EQ(act->clips.size(), 2u);
    EXPECT_DOUBLE_EQ(act->clips[0].start, 0.5) << "clips sorted by start";
    EXPECT_TRUE(a->tracks[0].muted);
    const TrackDefinition* anim = FindTrack(a->tracks, "anim");
    EXPECT_EQ(anim->clips[0].animation, "idle");
    // Speed 1 and looping are what a clip gets when the text names neither.
    EXPECT_DOUBLE_EQ(anim->clips[0].speed, 1);
    EXPECT_TRUE(anim->clips[0].loop);
    const TrackDefinition* tr = FindTrack(a->tracks, "tr");
    // A key adds to the channels it names and no others: the one at 1 has a rotation, the one at 0
    // a position, so each list holds one. A position of two numbers gets z = 0.
    ASSERT_EQ(tr->positionKeys.size(), 1u);
    EXPECT_EQ(tr->positionKeys[0].value, (Vec3{1, 2, 0}));
    EXPECT_EQ(tr->rotationKeys.size(), 1u);
    EXPECT_FALSE(FindTrack(a->tracks, "sig")->binding.has_value());
}

TEST_F(TimelineAssetTest, BadDataIsReportedWithFilePathAndReasonAndTheRestIsKept) {
    // tracksKept counts top-level tracks. A track of missing or unknown type is dropped, so the
    // first case keeps one of two; a fault in a clip, marker, key or setting leaves its track in
    // place. The paths in the log count from 0.
    struct Case {
        const char* tracks;
        const char* logFragment;
        size_t tracksKept;
    } cases[] = {
        {R"([{"type": "sound"}, {"type": "signal"}])",
         "bad.json: /tracks/0/type: unknown track type \"sound\"", 1},
        {R"([{"name": "x"}])", "bad.json: /tracks/0/type: missing track type", 0},
        {R"([{"type": "activation", "clips": [{"start": 1}, {"start": 0, "duration": 1}]}])",
         "bad.json: /tracks/0/clips/0: a clip needs a start and a duration", 1},
        {R"([{"type": "activation", "clips": [{"start": "soon", "duration": 1}]}])",
         "bad.json: /tracks/0/clips/0/start: expected a number", 1},
        {R"([{"type": "animation", "clips": [{"start": 0, "duration": 1}]}])",
         "bad.json: /tracks/0/clips/0/animation: an animation clip names its animation", 1},
        {R"([{"type": "signal", "markers": [{"time": 1}]}])", "bad.json: /tracks/0/markers/0: a marker needs",
         1},
        {R"([{"type": "activation", "postPlayback": "Later"}])",
         "bad.json: /tracks/0/postPlayback: expected Revert, Active, Inactive or LeaveAsIs", 1},
        {R"([{"type": "group", "children": [{"type": "signal", "markres": []}]}])",
         "bad.json: /tracks/0/children/0/markres: unknown key", 1},
        {R"([{"type": "transform", "keys": [{"time": 0, "position": "up"}]}])",
         "bad.json: /tracks/0/keys/0/position: expected [x, y, z]", 1},
        {R"({"type": "signal"})", "bad.json: /tracks: expected a list of tracks", 0},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so a message from an earlier one cannot satisfy this check.
        LogCapture log;
        auto a = TimelineAsset::FromText(std::string(R"({"name": "bad", "tracks": )") + c.tracks + "}",
                                         "bad.json");
        ASSERT_NE(a, nullptr) << c.tracks;
        EXPECT_TRUE(log.Contains(c.logFragment)) << c.tracks << "\n  wanted: " << c.logFragment;
        EXPECT_EQ(a->tracks.size(), c.tracksKept) << c.tracks;
    }
    LogCapture log;
    // Unlike the cases above, there is no object to keep parts of here, so the result is null.
    EXPECT_EQ(TimelineAsset::FromText("{\"tracks\": [", "broken.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json: malformed JSON"));
    EXPECT_EQ(TimelineAsset::FromText("[1, 2]", "list.json"), nullptr);
    EXPECT_TRUE(log.Contains("list.json: /: expected a timeline object"));
    auto a = TimelineAsset::FromText(R"({"duration": -2, "tracks": [{"type": "signal",
        "markers": [{"time": 3, "signal": "x"}]}]})",
                                     "neg.json");
    EXPECT_TRUE(log.Contains("neg.json: /duration: a duration cannot be negative"));
    // The refused -2 is treated like a missing duration and the marker at 3 sets the end.
    EXPECT_DOUBLE_EQ(a->duration, 3);
}

TEST_F(TimelineAssetTest, TheLibraryLoadsThroughItsResolverOnce) {
    int loads = 0;
    TimelineLibrary::SetResolver([&](std::string_view address) -> std::shared_ptr<const TimelineAsset> {
        ++loads;
        if (address != "timelines/a")
            return nullptr;
        return TimelineAsset::FromText(R"({"name": "a", "duration": 1})", "a.json");
    });
    EXPECT_EQ(TimelineLibrary::Get("timelines/a")->name, "a");
    // Three requests for the same address share one load and one asset.
    EXPECT_EQ(TimelineLibrary::Get("timelines/a"), TimelineLibrary::Get("timelines/a"));
    EXPECT_EQ(loads, 1);
    // When the resolver finds nothing, its null reaches the caller.
    EXPECT_EQ(TimelineLibrary::Get("timelines/b"), nullptr);
}

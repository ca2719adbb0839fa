/*
 * Checks that the fake director fires markers, seeks and stops on a clock the test moves by hand.
 * Signals reach Skipper by method name; its OnSkip seeks the director from inside the firing,
 * through g_fake, which therefore has to be set before the clock moves. The calls land in g_calls
 * in the order heard.
 */
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/timeline/FakeDirector.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
std::vector<std::string> g_calls;
FakeDirector* g_fake = nullptr;

// Stands for game code that skips a cutscene when it hears a signal.
class Skipper : public Component {
public:
    void OnSkip() {
        g_calls.push_back("OnSkip");
        // The last marker of the first track is at 9.5, so the seek lands on 9.4, just before
        // OnFinish.
        g_fake->SetTime(g_fake->OutputTracks()[0]->Markers().back().time - 0.1);
    }
    void OnFinish() { g_calls.push_back("OnFinish"); }
    void OnLate() { g_calls.push_back("OnLate"); }
    static void Reflect(TypeBuilder<Skipper>& t) {
        t.Method("OnSkip", &Skipper::OnSkip);
        t.Method("OnFinish", &Skipper::OnFinish);
        t.Method("OnLate", &Skipper::OnLate);
    }
};

class FakeDirectorTest : public EngineFixture {};

TrackDefinition SignalTrack(std::string name, std::vector<TimelineMarker> markers) {
    TrackDefinition t;
    t.kind = TrackKind::Signal;
    t.name = std::move(name);
    t.markers = std::move(markers);
    return t;
}
} // namespace

TEST_F(FakeDirectorTest, PlaysMarkersOnAHandMovedClockLikeARealDirector) {
    ComponentRegistry::Add<Skipper>("Skipper");
    GameObject* receiver = CreateObject("actions");
    receiver->AddComponent<Skipper>();
    FakeDirector fake("cutscene", 10,
                      {SignalTrack("main", {{1, "OnSkip"}, {1, "OnLate"}, {9.5, "OnFinish"}}),
                       SignalTrack("other", {{5, "OnLate"}})});
    g_fake = &fake;
    g_calls.clear();
    fake.SetDefaultReceiver(receiver);
    int stopped = 0;
    auto sub = fake.onStopped.Add([&](IDirector&) { ++stopped; });

    IDirector& director = fake; // game code sees only the interface
    director.Play();
    fake.Advance(0.5);
    // Time reaches 1, where OnSkip and OnLate both wait. OnSkip is listed first and jumps to 9.4,
    // so OnLate stays unheard.
    fake.Advance(0.5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnSkip"}))
        << "a seek inside a receiver ends the frame's firing";
    EXPECT_DOUBLE_EQ(fake.lastSetTime, 9.4);
    // 9.4 + 0.2 = 9.6 passes the marker at 9.5.
    fake.Advance(0.2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnSkip", "OnFinish"}))
        << "the other track's marker was skipped";
    // 9.6 + 1 = 10.6 runs over the duration of 10, which ends the play.
    fake.Advance(1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(director.state(), PlayState::Stopped);
    EXPECT_EQ(fake.playCalls, 1);
    EXPECT_EQ(fake.stopCalls, 1) << "the end stops through Stop()";
    g_fake = nullptr;
}

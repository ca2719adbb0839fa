#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "support/EngineFixture.h"

using namespace platform;

TEST(EventTest, SnapshotDispatchSkipsRemovedAndDefersAdded) {
    Event<int> e;
    std::vector<std::string> calls;
    Subscription late;
    Subscription second;
    Subscription first = e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Disconnect(); // removes a later handler during the raise
        if (v == 1) late = e.Add([&](int) { calls.push_back("late"); }); // not called in this dispatch
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    Subscription third = e.Add([&](int v) {
        calls.push_back("third");
        if (v == 1) e.Raise(2); // nested raises complete before the outer loop continues
    });
    e.Raise(1);
    // The nested raise sees the handler added by the outer one; the outer loop does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third", "first 2", "third", "late"}));
    calls.clear();
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "third", "late"}));
}

TEST(EventTest, TokensDisconnectAndSurviveTheirEvent) {
    std::vector<int> calls;
    Subscription keep;
    {
        Event<int> e;
        {
            Subscription a = e.Add([&](int v) { calls.push_back(v); });
            Subscription b = e.Add([&](int v) { calls.push_back(v * 10); }); // duplicates fire twice
            e.Raise(1);
        }
        EXPECT_FALSE(e.HasSubscribers());
        e.Raise(2); // no subscribers: nothing happens
        keep = e.Add([&](int v) { calls.push_back(v); });
        e.Clear();
        e.Raise(3);
    }
    keep.Disconnect(); // safe after the event is gone
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
}

class EventOwnerTest : public EngineFixture {};

TEST_F(EventOwnerTest, ComponentSubscriptionsEndWithTheComponent) {
    static Event<> hub;
    int calls = 0;
    class Listener : public Component {};
    auto* l = CreateObject("l")->AddComponent<Listener>();
    l->Listen(hub, [&] { ++calls; });
    hub.Raise();
    Destroy(&l->gameObject());
    hub.Raise(); // still subscribed until the destroy pass
    Step();
    hub.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(hub.HasSubscribers());
}

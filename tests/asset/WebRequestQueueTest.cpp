/*
 * Exercises the request queue, which limits how many transfers run at once, and the file transport
 * that carries out a single request. A queued request first waits for a place, then becomes
 * active, and is finished by a later pump; the queue's operation reports the first change and the
 * request itself the second. All successful transfers read local files in a temporary folder.
 */
#include "platform/asset/WebRequest.h"
#include "support/AssetTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(WebRequestQueueTest, RunsABoundedNumberAtOnceEachFinishingOnALaterPump) {
    assettest::TempDir dir;
    assettest::WriteText(dir / "a.bin", "abc");
    WebRequestQueue queue;
    queue.SetMaxConcurrentRequests(2);
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<std::shared_ptr<WebRequestQueueOperation>> ops;
    // Starts at -1 so that a request that did not finish differs from one that finished in frame
    // 0.
    std::vector<int> finishedAt(3, -1);
    int frame = 0;
    for (int i = 0; i < 3; ++i) {
        requests.push_back(std::make_shared<WebRequest>("file://" + (dir / "a.bin").string()));
        // The frame is captured by reference to read its value at completion, but i by value,
        // since the loop changes it.
        requests.back()->OnCompleted([&finishedAt, &frame, i](WebRequest&) { finishedAt[i] = frame; });
        ops.push_back(queue.Queue(requests.back()));
    }
    // Done on the operation means that the request has been started, not that its data has
    // arrived.
    EXPECT_TRUE(ops[0]->IsDone());
    EXPECT_TRUE(ops[1]->IsDone());
    EXPECT_FALSE(ops[2]->IsDone()) << "the third waits for a free place";
    EXPECT_EQ(queue.QueuedCount(), 1);

    for (frame = 1; frame <= 3; ++frame)
        queue.Pump(frame);
    // Started before pump 1, the first two finish in it; the third starts then and finishes in pump 2.
    EXPECT_EQ(finishedAt, (std::vector<int>{1, 1, 2}));
    for (const auto& r : requests) {
        EXPECT_EQ(r->Result().result, WebRequestResultKind::Success);
        EXPECT_EQ(std::string(r->DownloadBuffer()->begin(), r->DownloadBuffer()->end()), "abc");
    }

    // A queued request started on demand runs past the limit; a disposed one is dropped unfinished.
    auto first = std::make_shared<WebRequest>((dir / "a.bin").string());
    auto second = std::make_shared<WebRequest>((dir / "a.bin").string());
    auto third = std::make_shared<WebRequest>((dir / "a.bin").string());
    // With a limit of 1, first is active and the other two wait. Forcing second to start gives 2
    // active requests, while third keeps waiting.
    queue.SetMaxConcurrentRequests(1);
    queue.Queue(first);
    auto waiting = queue.Queue(second);
    queue.Queue(third);
    queue.WaitForRequestToBeActive(waiting);
    EXPECT_TRUE(waiting->IsDone());
    EXPECT_EQ(queue.ActiveCount(), 2);
    // Disposed while active, so the pump finishes second but does not report first as done.
    first->Dispose();
    queue.Pump(++frame);
    EXPECT_FALSE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
}

TEST(WebRequestQueueTest, FileTransportResultsAndWhichOnesAreWorthARetry) {
    assettest::TempDir dir;
    assettest::WriteText(dir / "here.bin", "x");
    struct Case {
        std::string url;
        WebRequestResultKind kind;
        long code;
        bool retry;
    } cases[] = {
        {"file://" + (dir / "here.bin").string(), WebRequestResultKind::Success, 200, false},
        {(dir / "here.bin").string(), WebRequestResultKind::Success, 200, false},
        {"file://" + (dir / "gone.bin").string(), WebRequestResultKind::ProtocolError, 404, false},
        {"https://example.invalid/level.bundle", WebRequestResultKind::ConnectionError, 0, true},
    };
    for (const auto& c : cases) {
        WebRequest request(c.url);
        FileTransport().Advance(request);
        EXPECT_TRUE(request.IsDone()) << c.url;
        EXPECT_EQ(request.Result().result, c.kind) << c.url;
        EXPECT_EQ(request.Result().responseCode, c.code) << c.url;
        // ShouldRetry is considered only together with an error, so successful requests expect
        // false.
        EXPECT_EQ(request.Result().HasError() && request.Result().ShouldRetry(), c.retry) << c.url;
    }
    // Aborting before any transport has touched the request still gives it a result, and one that
    // may be retried.
    WebRequest aborted("x");
    aborted.Abort();
    EXPECT_EQ(aborted.Result().error, "Request aborted");
    EXPECT_TRUE(aborted.Result().ShouldRetry());
}

} // namespace

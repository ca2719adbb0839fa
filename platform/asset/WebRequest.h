#pragma once
// Web requests as the asset system sees them: a GET of an address whose bytes arrive over frames. On this
// platform the transport reads local files ("file:///..." or a plain path); tests inject transports that
// fail, stall or trickle. Requests run through a queue with a bounded number at once, and every request
// completes on a pump after the one it started in.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class WebRequestResultKind { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* ToString(WebRequestResultKind kind);

// The outcome record of a request, attached to failures.
struct WebRequestResult {
    WebRequestResultKind result = WebRequestResultKind::InProgress;
    std::string error;
    long responseCode = 0;
    std::string method = "GET";
    std::string url;

    // Success and still-running both count as "no error".
    bool HasError() const {
        return result != WebRequestResultKind::Success && result != WebRequestResultKind::InProgress;
    }
    // Whether trying again can help: connection failures, aborts and timeouts, server-side codes (5xx), 408
    // and 429 can; a missing file (404), other 4xx codes and unreadable data cannot.
    bool ShouldRetry() const;
    std::string ToString() const;
};

class WebRequest {
public:
    using CompletedCallback = std::function<void(WebRequest&)>;

    explicit WebRequest(std::string url, std::string method = "GET");
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return m_result.url; }
    bool IsDone() const { return m_done; }
    bool IsDisposed() const { return m_disposed; }
    // Fraction of the expected bytes received; 1 once done.
    float Progress() const;
    std::uint64_t DownloadedBytes() const { return m_buffer->size(); }
    const WebRequestResult& Result() const { return m_result; }
    // The received bytes. The buffer outlives the request: whoever keeps the pointer keeps the bytes.
    const std::shared_ptr<std::vector<std::uint8_t>>& DownloadBuffer() const { return m_buffer; }

    // Called once when the request finishes (success, failure or abort); replaces any earlier callback;
    // null removes it.
    void OnCompleted(CompletedCallback callback) { m_onCompleted = std::move(callback); }
    // Ends a running request with the error "Request aborted"; its completion callback runs at once.
    void Abort();
    // The request is no longer wanted: the queue drops it and no callback runs any more.
    void Dispose();

    // Transport side.
    void SetExpectedBytes(std::uint64_t bytes) { m_expected = bytes; }
    void Receive(std::span<const std::uint8_t> bytes);
    void Succeed(long responseCode = 200);
    void Fail(WebRequestResultKind kind, std::string error, long responseCode = 0);

private:
    void Complete();

    WebRequestResult m_result;
    std::shared_ptr<std::vector<std::uint8_t>> m_buffer;
    std::uint64_t m_expected = 0;
    bool m_done = false;
    bool m_disposed = false;
    CompletedCallback m_onCompleted;
};

// Moves requests on. Advance is called once per pump for every running request (and repeatedly by a
// synchronous wait); it may add bytes, finish the request, or leave it as it is.
class WebTransport {
public:
    virtual ~WebTransport() = default;
    virtual void Advance(WebRequest& request) = 0;
};

// Reads local files: the whole file on the first advance. "http://" and "https://" addresses fail.
class FileTransport : public WebTransport {
public:
    void Advance(WebRequest& request) override;
    // The local path of a "file://" address or a plain path; empty for other schemes.
    static std::string LocalPath(const std::string& url);
};

// A request's place in the queue; done once the request has started.
class WebRequestQueueOperation {
public:
    explicit WebRequestQueueOperation(std::shared_ptr<WebRequest> request) : m_request(std::move(request)) {}
    bool IsDone() const { return m_started; }
    const std::shared_ptr<WebRequest>& Request() const { return m_request; }
    // Runs when the queue starts the request (at once when it already has).
    void OnStarted(std::function<void(const std::shared_ptr<WebRequest>&)> callback);

private:
    friend class WebRequestQueue;
    void Start();

    std::shared_ptr<WebRequest> m_request;
    bool m_started = false;
    std::function<void(const std::shared_ptr<WebRequest>&)> m_onStarted;
};

class WebRequestQueue {
public:
    static constexpr int DEFAULT_MAX_CONCURRENT = 4;

    WebRequestQueue();

    // Starts the request at once when fewer than the maximum run, else queues it (first in, first out).
    std::shared_ptr<WebRequestQueueOperation> Queue(std::shared_ptr<WebRequest> request);
    // Starts a queued request now, past the limit (a caller needs it this frame).
    void WaitForRequestToBeActive(const std::shared_ptr<WebRequestQueueOperation>& operation);
    // Advances every request started before this pump, then starts queued requests into free places.
    void Pump(int frame);
    // Advances one running request outside the pump (synchronous waits).
    void AdvanceNow(WebRequest& request);

    void SetMaxConcurrentRequests(int count) { m_maxConcurrent = count < 1 ? 1 : count; }
    int MaxConcurrentRequests() const { return m_maxConcurrent; }
    int ActiveCount() const { return int(m_active.size()); }
    int QueuedCount() const { return int(m_waiting.size()); }

    // Null restores the file transport.
    void SetTransport(std::shared_ptr<WebTransport> transport);
    WebTransport& Transport() { return *m_transport; }

    // Disposes of every request (running and queued) and forgets them.
    void Clear();

private:
    struct Active {
        std::shared_ptr<WebRequest> request;
        int startFrame;
    };
    void StartWaiting();
    void Activate(const std::shared_ptr<WebRequestQueueOperation>& operation);

    std::vector<Active> m_active;
    std::deque<std::shared_ptr<WebRequestQueueOperation>> m_waiting;
    std::shared_ptr<WebTransport> m_transport;
    int m_maxConcurrent = DEFAULT_MAX_CONCURRENT;
    int m_frame = 0;
};

} // namespace platform

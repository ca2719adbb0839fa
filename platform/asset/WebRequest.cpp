/*
 * Moves requests from a waiting line into a limited set of active places and lets a transport
 * advance them until they finish. Queue starts a request or lines it up; Pump advances the active
 * ones and then refills free places. A request ends once, through Succeed or Fail, and both lead
 * to Complete, which runs the callback. Callbacks may call back into the request or the queue, so
 * state is updated before they run and lists are copied where needed. Pump expects rising frame
 * numbers.
 */
#include "platform/asset/WebRequest.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

const char* ToString(WebRequestResultKind kind) {
    switch (kind) {
    case WebRequestResultKind::InProgress:
        return "InProgress";
    case WebRequestResultKind::Success:
        return "Success";
    case WebRequestResultKind::ConnectionError:
        return "ConnectionError";
    case WebRequestResultKind::ProtocolError:
        return "ProtocolError";
    case WebRequestResultKind::DataProcessingError:
        return "DataProcessingError";
    }
    return "Unknown";
}

bool WebRequestResult::ShouldRetry() const {
    switch (result) {
    case WebRequestResultKind::ConnectionError:
        return true;
    case WebRequestResultKind::ProtocolError:
        // Code 0 is what Fail records when no code was given, so the cause is unknown and a retry
        // is allowed. Thus 503 and 0 retry, 404 does not.
        return responseCode >= 500 || responseCode == 408 || responseCode == 429 || responseCode == 0;
    default:
        return false;
    }
}

std::string WebRequestResult::ToString() const {
    return Format("{0} ({1} {2}, result {3}, response code {4})", error, method, url,
                  platform::ToString(result), responseCode);
}

WebRequest::WebRequest(std::string url, std::string method)
    : m_buffer(std::make_shared<std::vector<std::uint8_t>>()) {
    m_result.url = std::move(url);
    m_result.method = std::move(method);
}

float WebRequest::Progress() const {
    if (m_done)
        return 1.0f;
    // Without an expected size progress stays 0 until the end, which also avoids dividing by zero.
    // With 200 expected, 50 bytes give 0.25 and 300 are capped at 1.
    if (m_expected == 0)
        return 0.0f;
    return std::min(1.0f, float(double(m_buffer->size()) / double(m_expected)));
}

// Bytes that come after the end are dropped, so the buffer no longer grows once the callback has
// seen it.
void WebRequest::Receive(std::span<const std::uint8_t> bytes) {
    if (m_done || m_disposed)
        return;
    m_buffer->insert(m_buffer->end(), bytes.begin(), bytes.end());
}

void WebRequest::Succeed(long responseCode) {
    if (m_done || m_disposed)
        return;
    m_result.result = WebRequestResultKind::Success;
    m_result.responseCode = responseCode;
    Complete();
}

// The first outcome wins: a failure or abort after success changes nothing, and a disposed request
// takes no outcome at all.
void WebRequest::Fail(WebRequestResultKind kind, std::string error, long responseCode) {
    if (m_done || m_disposed)
        return;
    m_result.result = kind;
    m_result.error = std::move(error);
    m_result.responseCode = responseCode;
    Complete();
}

void WebRequest::Abort() {
    Fail(WebRequestResultKind::ConnectionError, "Request aborted");
}

// Does not mark the request done: its result stays as it was, so owners must test IsDisposed as
// well as IsDone.
void WebRequest::Dispose() {
    m_disposed = true;
    m_onCompleted = nullptr;
}

void WebRequest::Complete() {
    m_done = true;
    // Moved to a local first, so the callback can dispose of the request or set a new callback
    // without destroying the function that is running. It also cannot run twice.
    auto callback = std::move(m_onCompleted);
    m_onCompleted = nullptr;
    if (callback)
        callback(*this);
}

std::string FileTransport::LocalPath(const std::string& url) {
    constexpr std::string_view FILE_SCHEME = "file://";
    if (url.compare(0, FILE_SCHEME.size(), FILE_SCHEME) == 0)
        return url.substr(FILE_SCHEME.size());
    if (url.find("://") != std::string::npos)
        return {};
    return url;
}

// Every path ends the request, so one advance is enough. The failure kind matters to callers: an
// unsupported scheme counts as retryable, a missing file with its 404 does not.
void FileTransport::Advance(WebRequest& request) {
    const std::string path = LocalPath(request.Url());
    if (path.empty()) {
        request.Fail(WebRequestResultKind::ConnectionError, "Cannot resolve destination host");
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        request.Fail(WebRequestResultKind::ProtocolError, "Cannot open '" + path + "': no such file", 404);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        request.Fail(WebRequestResultKind::ConnectionError, "Cannot read '" + path + "'");
        return;
    }
    request.SetExpectedBytes(bytes.size());
    request.Receive(bytes);
    request.Succeed(200);
}

// There is one slot: before the start, a later callback replaces an earlier one and null clears
// it.
void WebRequestQueueOperation::OnStarted(std::function<void(const std::shared_ptr<WebRequest>&)> callback) {
    if (m_started) {
        if (callback)
            callback(m_request);
        return;
    }
    m_onStarted = std::move(callback);
}

void WebRequestQueueOperation::Start() {
    m_started = true;
    auto callback = std::move(m_onStarted);
    m_onStarted = nullptr;
    if (callback)
        callback(m_request);
}

WebRequestQueue::WebRequestQueue() : m_transport(std::make_shared<FileTransport>()) {}

std::shared_ptr<WebRequestQueueOperation> WebRequestQueue::Queue(std::shared_ptr<WebRequest> request) {
    auto operation = std::make_shared<WebRequestQueueOperation>(std::move(request));
    // Frees places of requests that ended since the last pump, so they do not hold back this one.
    std::erase_if(m_active, [](const Active& a) { return a.request->IsDone() || a.request->IsDisposed(); });
    // The waiting line must be empty too; otherwise a newcomer could take a free place ahead of
    // older requests.
    if (int(m_active.size()) < m_maxConcurrent && m_waiting.empty()) {
        Activate(operation);
    } else {
        m_waiting.push_back(operation);
    }
    return operation;
}

void WebRequestQueue::WaitForRequestToBeActive(const std::shared_ptr<WebRequestQueueOperation>& operation) {
    if (!operation || operation->IsDone())
        return;
    auto it = std::find(m_waiting.begin(), m_waiting.end(), operation);
    // Taken out of the line first, or StartWaiting would start it a second time. The active count
    // may then exceed the limit, for example 5 of 4, and nothing waiting starts until it drops
    // below 4.
    if (it != m_waiting.end())
        m_waiting.erase(it);
    Activate(operation);
}

void WebRequestQueue::Activate(const std::shared_ptr<WebRequestQueueOperation>& operation) {
    // Added before Start, so a start callback that queues another request sees this place as
    // taken.
    m_active.push_back({operation->Request(), m_frame});
    operation->Start();
}

void WebRequestQueue::Pump(int frame) {
    m_frame = frame;
    auto transport = m_transport;
    // Completion callbacks may queue or clear requests, which changes m_active during the loop.
    // The copy keeps the iteration valid and the requests alive; the transport is held for the
    // same reason.
    auto running = m_active;
    for (const auto& a : running) {
        // A request queued after Pump(7) carries frame 7 and first advances in Pump(8). One queued
        // by a callback inside Pump(8) carries 8 and waits for the next. Done and disposed are
        // tested again here because an earlier callback may have ended this request.
        if (a.startFrame >= frame || a.request->IsDone() || a.request->IsDisposed())
            continue;
        transport->Advance(*a.request);
    }
    StartWaiting();
}

void WebRequestQueue::StartWaiting() {
    std::erase_if(m_active, [](const Active& a) { return a.request->IsDone() || a.request->IsDisposed(); });
    std::erase_if(m_waiting, [](const auto& op) { return op->Request()->IsDisposed(); });
    while (int(m_active.size()) < m_maxConcurrent && !m_waiting.empty()) {
        auto next = m_waiting.front();
        // Removed before Activate, whose callback may change the line. The loop reads both sizes
        // afresh each round for that reason.
        m_waiting.pop_front();
        Activate(next);
    }
}

// Ignores the start frame, so a synchronous wait can finish a request in the frame it started.
void WebRequestQueue::AdvanceNow(WebRequest& request) {
    if (request.IsDone() || request.IsDisposed())
        return;
    auto transport = m_transport;
    transport->Advance(request);
}

void WebRequestQueue::SetTransport(std::shared_ptr<WebTransport> transport) {
    m_transport = transport ? std::move(transport) : std::make_shared<FileTransport>();
}

void WebRequestQueue::Clear() {
    for (auto& a : m_active)
        a.request->Dispose();
    for (auto& op : m_waiting) {
        op->Request()->Dispose();
        op->m_onStarted = nullptr; // it may hold the operation's owner
    }
    m_active.clear();
    m_waiting.clear();
    // Requests queued from now on carry frame 0, so a new run can count its pumps from 1.
    m_frame = 0;
}

} // namespace platform

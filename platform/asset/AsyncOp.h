#pragma once
// An asynchronous operation (asset load, initialisation, instantiation): status, progress, result and
// completion callbacks. Ops are held as std::shared_ptr; the asset system completes its ops only inside
// Assets::Pump, so a request made in one frame finishes at the earliest in the next frame's pump.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Assets;
namespace detail {
struct AssetOpAccess;
}

enum class AsyncStatus { InProgress, Succeeded, Failed };

class AsyncOpBase {
public:
    AsyncOpBase() = default;
    AsyncOpBase(const AsyncOpBase&) = delete;
    AsyncOpBase& operator=(const AsyncOpBase&) = delete;
    virtual ~AsyncOpBase() = default;

    AsyncStatus Status() const { return m_status; }
    bool IsDone() const { return m_status != AsyncStatus::InProgress; }
    bool Succeeded() const { return m_status == AsyncStatus::Succeeded; }
    // 0 to 1; 1 once done, whatever the outcome.
    float Progress() const { return IsDone() ? 1.0f : m_progress; }
    // Why the op failed; empty unless Failed.
    const std::string& Error() const { return m_error; }
    // The address an asset op loads; empty for other ops.
    const std::string& Address() const { return m_address; }

    // Runs `callback` once when the op completes, or at once when it is already done. Callbacks run in the
    // order they were added and are dropped after running (so a callback may capture its own op).
    void OnCompleted(std::function<void()> callback) {
        if (!callback)
            return;
        if (IsDone()) {
            callback();
            return;
        }
        m_callbacks.push_back(std::move(callback));
    }

    // Producer side. Progress is clamped to [0, 1]; completing a finished op again does nothing.
    void SetProgress(float progress) {
        m_progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    }
    void Fail(std::string error) { Finish(AsyncStatus::Failed, std::move(error)); }

protected:
    void Finish(AsyncStatus status, std::string error) {
        if (IsDone())
            return;
        m_status = status;
        m_error = std::move(error);
        auto callbacks = std::move(m_callbacks);
        m_callbacks.clear();
        for (auto& callback : callbacks)
            callback();
    }

private:
    friend class Assets;
    friend struct detail::AssetOpAccess;
    // Completes the op with an object made by an asset loader (the asset system checked its type).
    virtual void SucceedWithObject(std::shared_ptr<void> object) = 0;

    AsyncStatus m_status = AsyncStatus::InProgress;
    float m_progress = 0.0f;
    std::string m_error;
    std::vector<std::function<void()>> m_callbacks;

    // Asset bookkeeping, owned by the asset system.
    std::string m_address;
    bool m_holdsRef = false; // a successful load counted one reference for this op
    bool m_released = false; // Release was called for this op (before or after it completed)
};

template <class T> class AsyncOp : public AsyncOpBase {
public:
    // The produced object; null until the op succeeded.
    const std::shared_ptr<T>& Result() const { return m_result; }

    void Succeed(std::shared_ptr<T> result) {
        if (IsDone())
            return;
        m_result = std::move(result);
        Finish(AsyncStatus::Succeeded, {});
    }

private:
    void SucceedWithObject(std::shared_ptr<void> object) override {
        Succeed(std::static_pointer_cast<T>(object));
    }

    std::shared_ptr<T> m_result;
};

} // namespace platform

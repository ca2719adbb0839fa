/*
 * Logs failed event handlers and keeps the list of resets, which ResetAll runs in registration
 * order.
 */
#include "platform/event/Event.h"

#include "platform/log/Log.h"

namespace platform {
namespace detail {
void ReportHandlerException(const char* what) { Log::Error("event", "An event handler failed: {0}", what); }
} // namespace detail

namespace {
// Built on first use, so static initialisers elsewhere can register.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

void Statics::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
void Statics::ResetAll() {
    for (auto& r : Resets()) r();
}

} // namespace platform

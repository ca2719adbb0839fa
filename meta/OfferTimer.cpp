/*
 * The remaining time is worked out from the stored texts and the clock at each call, so nothing
 * has to tick and an offer goes on running while the game is closed.
 */
#include "meta/OfferTimer.h"

#include <cstdio>

#include "platform/device/WallClock.h"
#include "platform/storage/Storage.h"
#include "platform/util/Strings.h"

using namespace platform;

OfferTimer::OfferTimer(std::string startKey, std::string lifetimeKey, Clock clock)
    : m_startKey(std::move(startKey)), m_lifetimeKey(std::move(lifetimeKey)), m_clock(std::move(clock)) {}

double OfferTimer::Now() const {
    return m_clock ? m_clock() : WallClock::UtcNowSeconds();
}

double OfferTimer::Remaining(double defaultLifetime) const {
    KvStore& store = Storage::Current();
    const double now = Now();
    std::optional<double> start = ParseSeconds(store.GetString(m_startKey));
    std::optional<double> lifetime = ParseSeconds(store.GetString(m_lifetimeKey));
    // One bad text restarts both, since a start is meaningless without its own lifetime.
    if (!start || !lifetime) {
        start = now;
        lifetime = defaultLifetime;
        store.SetString(m_startKey, SecondsText(*start));
        store.SetString(m_lifetimeKey, SecondsText(*lifetime));
        store.Save();
    }
    // Goes negative once the offer is over: start 1000, lifetime 600 and now 1700 give -100.
    return *lifetime - (now - *start);
}

void OfferTimer::Clear() const {
    KvStore& store = Storage::Current();
    store.DeleteKey(m_startKey);
    store.DeleteKey(m_lifetimeKey);
    store.Save();
}

std::optional<double> OfferTimer::ParseSeconds(const std::string& text) {
    return Strings::ParseDouble(text);
}

std::string OfferTimer::SecondsText(double seconds) {
    char buffer[32];
    // Rounds to whole seconds, so the fraction is lost on storing.
    std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
    return buffer;
}

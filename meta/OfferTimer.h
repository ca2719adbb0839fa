#pragma once
// A meta-game offer that runs for a limited time (the combo offer, the idle chest): its start and lifetime
// are two stored decimal texts, seconds since 1970-01-01 UTC and seconds; remaining = lifetime - (now -
// start). The clock is injectable so that a test can stand it anywhere.
#include <functional>
#include <optional>
#include <string>

class OfferTimer {
public:
    using Clock = std::function<double()>; // seconds since 1970-01-01 UTC

    // Without a clock the game's calendar clock is read.
    OfferTimer(std::string startKey, std::string lifetimeKey, Clock clock = {});

    // Seconds left. A timer that is missing or unreadable (not a finite number) starts over now with
    // `defaultLifetime` and is stored, so the first showing starts it.
    double Remaining(double defaultLifetime) const;
    // Forgets the stored start and lifetime.
    void Clear() const;
    double Now() const;

    // A stored decimal text of seconds; none for text that is not one finite number.
    static std::optional<double> ParseSeconds(const std::string& text);
    static std::string SecondsText(double seconds);

private:
    std::string m_startKey, m_lifetimeKey;
    Clock m_clock;
};

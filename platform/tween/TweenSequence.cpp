/*
 * Plays child tweens and callbacks from one list of timed items while acting as a single tween
 * itself. Building calls add items and stretch the length until the sequence starts; Capture then
 * sorts the list, and playback relies on that order. Render turns a loop's local time into a
 * timeline position, and MovePlayhead brings the affected legs there and fires the callbacks it
 * crosses. Loop wraps take the same route silently.
 */
#include "platform/tween/TweenSequence.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <utility>

namespace platform {

TweenSequence::TweenSequence() : Tween(0, Ease::Linear) {}

// Editing ends at the start because Capture has sorted m_items by then and MovePlayhead iterates
// it while callbacks run; an insertion could break the order or invalidate the iterators.
bool TweenSequence::CanEdit(const char* what) const {
    if (!IsStarted() && !IsDead())
        return true;
    Log::Warn("tween", "{0} refused: the sequence has already started", what);
    return false;
}

// The length only grows, so a short leg joined beside a longer one leaves the end where it was.
void TweenSequence::Extend(double end) {
    m_length = std::max(m_length, end);
    SetNominalDuration(m_length);
}

bool TweenSequence::AddLeg(double at, std::unique_ptr<Tween> leg) {
    if (!leg)
        return false;
    // Settled before FullSpan is read below, since an endless leg would give the timeline no
    // finite end.
    if (leg->Loops() < 0) {
        Log::Warn("tween", "a sequence leg cannot loop forever; it plays once");
        leg->SetLoops(1, LoopType::Restart);
    }
    // Join uses the position before the delay: a leg appended at 2 s with a 0.5 s delay plays from
    // 2.5, yet a leg joined to it is placed at 2.
    m_lastStart = at;
    const double start = at + leg->TakeDelay();
    leg->SetParent(this);
    Extend(start + leg->FullSpan());
    m_items.push_back(Item{start, std::move(leg), {}});
    return true;
}

void TweenSequence::AddCallback(double at, std::function<void()> callback) {
    Extend(at);
    m_items.push_back(Item{at, nullptr, std::move(callback)});
}

bool TweenSequence::Append(std::unique_ptr<Tween> leg) {
    return CanEdit("Append") && AddLeg(m_length, std::move(leg));
}

bool TweenSequence::Join(std::unique_ptr<Tween> leg) {
    return CanEdit("Join") && AddLeg(m_lastStart, std::move(leg));
}

bool TweenSequence::Insert(double at, std::unique_ptr<Tween> leg) {
    return CanEdit("Insert") && AddLeg(std::max(0.0, at), std::move(leg));
}

bool TweenSequence::AppendInterval(double seconds) {
    if (!CanEdit("AppendInterval"))
        return false;
    Extend(m_length + std::max(0.0, seconds));
    return true;
}

bool TweenSequence::PrependInterval(double seconds) {
    if (!CanEdit("PrependInterval"))
        return false;
    seconds = std::max(0.0, seconds);
    for (Item& item : m_items)
        item.at += seconds;
    m_lastStart += seconds;
    Extend(m_length + seconds);
    return true;
}

bool TweenSequence::AppendCallback(std::function<void()> callback) {
    if (!CanEdit("AppendCallback"))
        return false;
    AddCallback(m_length, std::move(callback));
    return true;
}

bool TweenSequence::PrependCallback(std::function<void()> callback) {
    if (!CanEdit("PrependCallback"))
        return false;
    // Going in at the front puts it ahead of items already at 0, and the stable sort in Capture
    // keeps it there.
    m_items.insert(m_items.begin(), Item{0, nullptr, std::move(callback)});
    return true;
}

bool TweenSequence::InsertCallback(double at, std::function<void()> callback) {
    if (!CanEdit("InsertCallback"))
        return false;
    AddCallback(std::max(0.0, at), std::move(callback));
    return true;
}

void TweenSequence::MuteTarget(uint64_t key) {
    Tween::MuteTarget(key);
    for (Item& item : m_items)
        if (item.leg)
            item.leg->MuteTarget(key);
}

bool TweenSequence::UsesTarget(uint64_t key) const {
    if (Tween::UsesTarget(key))
        return true;
    if (m_muted)
        return false;
    return std::any_of(m_items.begin(), m_items.end(),
                       [key](const Item& item) { return item.leg && item.leg->UsesTarget(key); });
}

void TweenSequence::Capture() {
    // Time order; items at the same time keep the order they were added in.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return a.at < b.at; });
    m_playhead = 0;
    m_fresh = true;
}

// With a span of 4 s, local 1 on an odd yoyo loop gives u = 0.25, mirrored to 0.75, so a linear
// ease puts the playhead at 3 s.
void TweenSequence::Render(int64_t loop, double local, TweenMove move) {
    const double span = Span();
    double u = std::clamp(local / span, 0.0, 1.0);
    if (m_loopType == LoopType::Yoyo && loop % 2 != 0)
        u = 1.0 - u;
    // The sequence ease bends the whole timeline; overshooting eases stop at its ends.
    const double progress =
        m_ease == Ease::Linear ? u : std::clamp<double>(EvaluateEase(m_ease, static_cast<float>(u)), 0, 1);
    MovePlayhead(progress * span, move);
}

void TweenSequence::WrapToStart(int64_t) {
    MovePlayhead(0, TweenMove::Silent);
}

void TweenSequence::WrapToEnd(int64_t) {
    MovePlayhead(Span(), TweenMove::Silent);
}

// Moving forwards draws legs in time order so later legs on the same property win; moving backwards draws
// them in reverse so the earliest leg's start wins. A leg already standing where it should is left alone.
void TweenSequence::MovePlayhead(double to, TweenMove move) {
    const double from = m_playhead;
    const bool callbacks = move == TweenMove::Play;
    const TweenMove legMove = callbacks ? TweenMove::Play : TweenMove::Silent;
    // Read before any leg or callback runs and checked after each one. An abort returns at once,
    // leaving m_playhead and m_fresh without this move's values.
    const uint64_t epoch = ChainEpoch();
    if (to >= from) {
        const bool fresh = m_fresh;
        for (Item& item : m_items) {
            if (item.at > to)
                break;
            if (item.leg) {
                Tween& leg = *item.leg;
                const double t = std::clamp(to - item.at, 0.0, leg.FullSpan());
                // A finished leg clamps to its full span and is skipped, so it does not overwrite
                // a later leg's property. A leg not yet started is moved even when t is 0.
                if (leg.IsStarted() && leg.Elapsed() == t)
                    continue;
                leg.MoveTo(t, legMove, false);
            } else if (callbacks && (item.at > from || (fresh && item.at == from))) {
                // Forward moves cover (from, to] and backward ones [to, from): going from 1 to 2
                // fires a callback at 2 but not one at 1, and returning fires the one at 1 but not
                // the one at 2.
                Fire(item.callback);
            }
            if (Aborted(epoch))
                return;
        }
    } else {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            Item& item = *it;
            if (item.at > from)
                continue;
            if (item.leg) {
                Tween& leg = *item.leg;
                const double t = std::clamp(to - item.at, 0.0, leg.FullSpan());
                if (leg.IsStarted() && leg.Elapsed() == t)
                    continue;
                leg.MoveTo(t, legMove, true);
            } else if (callbacks && item.at >= to && item.at < from) {
                Fire(item.callback);
            }
            if (Aborted(epoch))
                return;
        }
    }
    m_playhead = to;
    // After a jump to the start, a callback placed at 0 belongs to the next forward move.
    m_fresh = to <= 0 && !callbacks;
}

} // namespace platform

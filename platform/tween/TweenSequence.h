#pragma once
// A timeline of tweens and callbacks played as one tween. Legs read their start values when the playhead
// first reaches them, so chained legs continue from wherever the previous one left the property. Callbacks
// fire when the playhead crosses them in either direction; jumps (goto, loop wraps) fire none.
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TweenSequence final : public Tween {
public:
    TweenSequence();

    // Building is allowed until the sequence first starts; each returns false (with a log line) when refused.
    // A leg's own delay takes sequence time before it; a leg looping forever plays once.
    bool Append(std::unique_ptr<Tween> leg);
    bool Join(std::unique_ptr<Tween> leg); // at the start of the last leg added
    bool Insert(double at, std::unique_ptr<Tween> leg);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(std::function<void()> callback);
    bool PrependCallback(std::function<void()> callback);
    bool InsertCallback(double at, std::function<void()> callback);

    void MuteTarget(uint64_t key) override;
    bool UsesTarget(uint64_t key) const override;

protected:
    void Capture() override;
    void Render(int64_t loop, double local, TweenMove move) override;
    void WrapToStart(int64_t loop) override;
    void WrapToEnd(int64_t loop) override;

private:
    struct Item {
        double at = 0;
        std::unique_ptr<Tween> leg;     // or
        std::function<void()> callback; // a callback at `at`
    };

    bool CanEdit(const char* what) const;
    bool AddLeg(double at, std::unique_ptr<Tween> leg);
    void AddCallback(double at, std::function<void()> callback);
    void Extend(double end);
    void MovePlayhead(double to, TweenMove move);

    std::vector<Item> m_items;
    double m_length = 0;    // seconds of the timeline
    double m_lastStart = 0; // where Join puts the next leg
    double m_playhead = 0;  // seconds into the timeline
    bool m_fresh = true;    // at 0 after a jump: callbacks at 0 fire on the next forward move
};

} // namespace platform

#pragma once
// The game's clocks. "Scaled" time is game time multiplied by the effective time scale; "real" time is the
// unscaled progress of the run. The frame loop feeds them; tests drive them through the loop by hand.
#include <cstdint>
#include <memory>
#include <set>

namespace platform {

class Time {
public:
    // Scaled seconds since start.
    static double time();
    // Scaled frame time in seconds; the fixed step inside FixedUpdate.
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    // Seconds of game time per fixed step (0.02).
    static float fixedDeltaTime();
    static int64_t frameCount();
    // The effective scale (0 while paused).
    static float timeScale();
    static bool inFixedStep();

    // Longest scaled frame time (seconds): a stalled frame never moves the game further than this.
    static constexpr float kMaxFrameDelta = 0.1f;
    static constexpr float kFixedStep = 0.02f;
    // Fixed steps run per frame at most; the rest of a long frame is dropped.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // Used by the frame loop.
    struct FrameState {
        double time = 0, unscaledTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        int64_t frameCount = 0;
        bool inFixedStep = false;
        double fixedAccumulator = 0;
    };
    static FrameState& State();
    static void ResetForTests();
};

enum class PauseReason { PausePanel, Upgrade, ShopIngame, Checkpoint, NoInternet, Advertisement };

// Owner of the global time scale. Pauses are tokens: while any lives the effective scale is 0, whatever the
// effect writers (hit-stop, slow motion) set meanwhile; releasing the last one restores the current effect.
class TimeScale {
public:
    class PauseToken {
    public:
        PauseToken() = default;
        PauseToken(PauseToken&& o) noexcept : m_id(o.m_id) { o.m_id = 0; }
        PauseToken& operator=(PauseToken&& o) noexcept;
        ~PauseToken() { Release(); }
        void Release();
        bool Active() const { return m_id != 0; }

    private:
        friend class TimeScale;
        explicit PauseToken(uint64_t id) : m_id(id) {}
        uint64_t m_id = 0;
    };

    [[nodiscard]] static PauseToken Pause(PauseReason reason);
    static void SetEffect(float scale);
    static float Effect();
    static float Effective();
    static bool IsPaused();
    // True while a pause of one of the given reasons lives.
    static bool IsPausedFor(std::initializer_list<PauseReason> reasons);
    static void ResetForTests();
};

} // namespace platform

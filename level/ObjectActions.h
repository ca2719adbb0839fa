#pragma once
// The sequencer of one cutscene, beside the timeline director that plays it. A trigger key on the level's
// bus or the hero touching its trigger starts it: the controls go, the overlay draws the letterbox (after a
// full cover when asked), the music falls silent and the timeline plays. At the timeline's "cutscene-finish"
// signal the controls, the HUD and the music come back, the cutscene is remembered as seen and the sequencer
// removes itself. Seen cutscenes may be skipped; boards may pause it, speed it up, switch track groups or end
// it early.
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/FieldVisitor.h"

namespace platform {
class PlayableDirector;
class GameObject;
} // namespace platform

class ObjectActions : public platform::Component {
public:
    enum class State { None = 0, Begin = 1, BeginFinish = 2, Finish = 3 };

    // The name of the signal that ends every cutscene timeline.
    static constexpr const char* FINISH_SIGNAL = "cutscene-finish";
    // A skip lands this long before the finish signal (seconds of timeline time).
    static constexpr double SKIP_LEAD = 0.1;

    std::string triggerKey;
    float transitionDuration = 2; // seconds; the bars move in a quarter of it
    bool activeBeginTransition = true;
    bool activeFinishTransition = true;
    bool stopMusic = true;
    bool m_canSkip = false;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<ObjectActions>& t);
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    void OnTrigger(const std::string& key, bool state, const platform::Ref<platform::GameObject>& source);
    void OnNextAction();
    void OnPause(bool pause);
    void OnActiveGroups(bool active, const std::vector<std::string>& groups);
    void OnBeginFinish();
    void OnBallHurt(bool isDead);
    void OnSkip();
    void OnUpdateSpeed(float value);
    // The timeline reached "cutscene-finish".
    void OnFinish();

    State state() const { return m_state; }
    // What --state-out and --trace show of the level's cutscenes.
    static void InstallStateFields();
    // The timeline's name as "played-cutscene" keeps it (empty when it cannot be loaded).
    std::string TimelineName();

private:
    platform::Routine DelayStartCutScene();
    bool EnsureTimeline();
    // The finish path: controls back, the hub's finish, the skip button hidden.
    void EndCutscene(bool remember);

    platform::PlayableDirector* m_playable = nullptr;
    State m_state = State::None;
    bool m_starting = false;
    bool m_ballDead = false;
    bool m_ending = false;
    bool m_actived = false;
};

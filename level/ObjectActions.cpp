/*
 * Runs one cutscene as a small state machine: None, Begin, an optional BeginFinish, Finish, and
 * None again. A matching trigger key or the player's touch starts it, and each transition it
 * requests is answered through OnNextAction, whose effect depends on the state. The timeline ends
 * the cutscene through OnFinish, directly or after OnBeginFinish, while a lost heart ends it at
 * once. The final answer destroys the object and gives back the controls, the UI and the music.
 */
#include "level/ObjectActions.h"

#include <algorithm>
#include <optional>

#include "core/MainModel.h"
#include "core/PlayerPrefController.h"
#include "core/SoundManager.h"
#include "level/CutSceneController.h"
#include "level/CutSceneUI.h"
#include "level/GameController.h"
#include "platform/app/Runner.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/TimelineTrack.h"

using namespace platform;

namespace {
constexpr const char* PLAYER_TAG = "Player";
}

void ObjectActions::VisitFields(FieldVisitor& v) {
    v.Field("triggerKey", triggerKey);
    v.Field("transitionDuration", transitionDuration);
    v.Field("activeBeginTransition", activeBeginTransition);
    v.Field("activeFinishTransition", activeFinishTransition);
    v.Field("stopMusic", stopMusic);
    v.Field("m_canSkip", m_canSkip);
}

void ObjectActions::Reflect(TypeBuilder<ObjectActions>& t) {
    t.Method("OnFinish", &ObjectActions::OnFinish);
    // A timeline may close its own cutscene with the finishing transition before its last signal.
    t.Method("OnBeginFinish", &ObjectActions::OnBeginFinish);
}

void ObjectActions::Awake() {
    m_playable = GetComponent<PlayableDirector>();
    // Subscribed from creation: boards mute their groups on their first frames, before any cutscene plays.
    Listen(GameController::triggerEvent, [this](const std::string& key, bool state,
                                                const Ref<GameObject>& src) { OnTrigger(key, state, src); });
    // These events reach every sequencer in the scene, so the handlers that drive playback check
    // m_state and only a running one reacts.
    Listen(CutSceneController::nextActionEvent, [this] { OnNextAction(); });
    Listen(CutSceneController::pauseEvent, [this](bool pause) { OnPause(pause); });
    Listen(CutSceneController::activeGroupEvent,
           [this](bool active, const std::vector<std::string>& groups) { OnActiveGroups(active, groups); });
    Listen(CutSceneController::beginFinishEvent, [this] { OnBeginFinish(); });
    Listen(GameController::ballHurtEvent, [this](bool isDead) { OnBallHurt(isDead); });
    Listen(GameController::maskSkipCutsceneClosedEvent, [this] { OnSkip(); });
    Listen(CutSceneController::updateSpeedEvent, [this](float value) { OnUpdateSpeed(value); });
}

// Fetches the timeline from the library on first use and keeps it on the director. False means
// there is no director or no such timeline, and callers then do nothing or get an empty name.
bool ObjectActions::EnsureTimeline() {
    if (!m_playable)
        return false;
    if (!m_playable->asset()) {
        auto asset = TimelineLibrary::Get(m_playable->assetAddress());
        if (!asset)
            return false;
        m_playable->SetAsset(std::move(asset));
    }
    return true;
}

std::string ObjectActions::TimelineName() {
    return EnsureTimeline() ? m_playable->asset()->name : std::string();
}

void ObjectActions::OnTrigger(const std::string& key, bool, const Ref<GameObject>&) {
    // Only an idle sequencer starts: a key fired again while its cutscene runs changes nothing.
    if (key != triggerKey || m_ballDead || m_state != State::None || m_starting)
        return;
    // The state stays None until the coroutine resumes a frame later; this flag covers that gap,
    // so a second key or a touch cannot start the cutscene twice.
    m_starting = true;
    StartCoroutine(DelayStartCutScene());
}

void ObjectActions::OnTriggerEnter2D(Collider2D& other) {
    if (m_actived || !other.gameObject().CompareTag(PLAYER_TAG) || m_state != State::None || m_starting)
        return;
    // Never cleared in this class, so touch starts the cutscene at most once.
    m_actived = true;
    m_starting = true;
    StartCoroutine(DelayStartCutScene());
}

Routine ObjectActions::DelayStartCutScene() {
    co_await NextFrame();
    m_starting = false;
    MainModel::inCutscene = true;
    m_ending = false;
    const std::vector<std::string> played = PlayerPrefController::GetAllPlayedCutscene();
    const std::string name = TimelineName();
    // Fast-forward is offered only when skipping is allowed and this timeline's name is on the
    // list of cutscenes already played. A sequencer without a timeline has an empty name and never
    // offers it.
    CutSceneController::ActivateFastForward(m_canSkip && !name.empty() &&
                                            std::find(played.begin(), played.end(), name) != played.end());
    // Must be set before the transition is requested: OnNextAction ignores an answer that arrives
    // in state None, and the timeline would not start.
    m_state = State::Begin;
    if (Collider2D* trigger = GetComponent<Collider2D>())
        trigger->SetEnabled(false);
    GameController::ActiveInput(false);
    CutSceneController::DoCutSceneTransition(activeBeginTransition, transitionDuration, false);
    if (stopMusic)
        SoundManager::MuteMusic(true, false);
}

void ObjectActions::OnNextAction() {
    switch (m_state) {
    case State::Begin:
        if (EnsureTimeline())
            m_playable->Play();
        break;
    case State::BeginFinish:
        // Lifts the pause set in OnBeginFinish, so the timeline runs on to its finish signal.
        CutSceneController::PauseCutScene(false);
        break;
    case State::Finish:
        m_state = State::None; // one cleanup, even if the overlay answers twice
        // stopMusic is still read below, which relies on Destroy leaving this component in place
        // until the call returns.
        Destroy(&gameObject());
        GameController::ActiveInput(true);
        GameController::ActivateUI(true);
        if (stopMusic)
            SoundManager::MuteMusic(false, false);
        break;
    case State::None:
        break;
    }
}

// The common end for a finished and an interrupted cutscene. The state moves to Finish first, so
// that the next overlay answer does the cleanup in OnNextAction. With remember set, the timeline's
// name is saved, which is what lets a later run offer fast-forward.
void ObjectActions::EndCutscene(bool remember) {
    m_state = State::Finish;
    GameController::ActiveInput(true);
    CutSceneController::Finish();
    CutSceneController::ActivateFastForward(false);
    if (remember) {
        const std::string name = TimelineName();
        if (!name.empty())
            PlayerPrefController::SaveAllPlayedCutscene(name);
    }
}

void ObjectActions::OnFinish() {
    // A cutscene finishes once: a signal reached again after a heart loss ended it is not a second end.
    if (m_state != State::Begin && m_state != State::BeginFinish)
        return;
    EndCutscene(true);
}

void ObjectActions::OnBeginFinish() {
    if (m_state != State::Begin && m_state != State::BeginFinish)
        return;
    // From here OnSkip is refused, because the cutscene is already on its way out.
    m_ending = true;
    // Undoes any speed set through OnUpdateSpeed, so the closing part plays at normal pace.
    if (m_playable)
        m_playable->SetRootSpeed(1);
    m_state = State::BeginFinish;
    // The cutscene waits here while the closing transition runs; the overlay's answer releases it.
    CutSceneController::PauseCutScene(true);
    CutSceneController::DoCutSceneTransition(activeFinishTransition, transitionDuration, true);
}

// Skips by jumping to just before the finish signal instead of ending directly, so the signal is
// still played through and the usual OnFinish path does the saving and cleanup.
void ObjectActions::OnSkip() {
    if ((m_state != State::Begin && m_state != State::BeginFinish) || m_ending || !m_playable)
        return;
    const std::vector<TimelineTrack*> outputs = m_playable->OutputTracks();
    // Gives the time of the first finish marker on one output track. Track 0 is asked first and
    // track 1 only if it has none; without a marker on either, the cutscene simply plays on.
    auto finishOn = [&](size_t index) -> std::optional<double> {
        if (index >= outputs.size())
            return std::nullopt;
        for (const TimelineMarker& m : outputs[index]->Markers())
            if (m.signal == FINISH_SIGNAL)
                return m.time;
        return std::nullopt;
    };
    std::optional<double> at = finishOn(0);
    if (!at)
        at = finishOn(1);
    if (!at)
        return;
    m_playable->Pause();
    // A marker earlier than SKIP_LEAD would give a negative time, so the jump stops at 0.
    m_playable->SetTime(std::max(0.0, *at - SKIP_LEAD));
    m_playable->Play();
}

void ObjectActions::OnPause(bool pause) {
    if (m_state == State::None || !m_playable)
        return;
    if (pause)
        m_playable->PauseRoot();
    else
        m_playable->PlayRoot();
}

void ObjectActions::OnUpdateSpeed(float value) {
    if (m_state == State::None || !m_playable)
        return;
    m_playable->SetRootSpeed(value);
}

// Works in any state, since groups may be muted before the cutscene starts. The names are matched
// against root tracks, but the mute is set on their direct children.
void ObjectActions::OnActiveGroups(bool active, const std::vector<std::string>& groups) {
    if (!EnsureTimeline())
        return;
    for (TimelineTrack* root : m_playable->RootTracks()) {
        if (std::find(groups.begin(), groups.end(), root->name()) == groups.end())
            continue;
        for (TimelineTrack* child : root->Children())
            child->SetMuted(!active);
    }
    // The time is read before the rebuild and put back after it, so playback goes on from the same
    // point.
    const double time = m_playable->time();
    m_playable->RebuildGraph();
    m_playable->SetTime(time);
}

void ObjectActions::OnBallHurt(bool isDead) {
    // Recorded even when no cutscene runs: OnTrigger refuses to start while it is true, and a
    // later hurt event with false lifts that.
    m_ballDead = isDead;
    if (!MainModel::inCutscene || (m_state != State::Begin && m_state != State::BeginFinish))
        return;
    // A heart lost mid-cutscene stops it where it is and ends it as its finish would, so the controls,
    // the HUD and the music come back; it was not seen to its end, so it is not remembered.
    if (m_playable)
        m_playable->Stop();
    EndCutscene(false);
}

void ObjectActions::InstallStateFields() {
    // Captures nothing and searches the scene on each call, so it holds no pointer to a destroyed
    // sequencer. The first running one with a director is reported; otherwise "playing" is null.
    auto fields = [] {
        nlohmann::json playing = nullptr;
        for (ObjectActions* s : Scene::Get().FindObjectsOfType<ObjectActions>()) {
            if (s->m_state == State::None || !s->m_playable)
                continue;
            // Indexed by the state's number, so the names must keep the order and count of State's
            // values.
            static constexpr const char* NAMES[] = {"None", "Begin", "BeginFinish", "Finish"};
            playing = {{"timeline", s->TimelineName()},
                       {"state", NAMES[int(s->m_state)]},
                       {"time", s->m_playable->time()},
                       {"speed", s->m_playable->RootSpeed()},
                       {"paused", s->m_playable->IsRootPaused()}};
            break;
        }
        const CutSceneUI* board = Scene::Get().FindObjectOfType<CutSceneUI>();
        return nlohmann::json{{"inCutscene", MainModel::inCutscene},
                              {"playing", playing},
                              {"board", board && board->shown()},
                              {"played", PlayerPrefController::GetAllPlayedCutscene()}};
    };
    Runner::SetStateField("cutscene", fields);
    Runner::SetTraceField("cutscene", fields);
}

/*
 * Runs an animation state graph on a skeleton. Build gets the graph, creates the controller and
 * attaches its callbacks; Evaluate then advances the controller, which calls back into PlayState
 * to start animations and RaiseState to tell listeners. Progress flows the other way, through
 * Passes and the track entry's onComplete. A record per layer ties the current state to the entry
 * it started. Without a graph, the parameter and state calls do nothing or return false, zero or
 * empty values.
 */
#include "platform/animator/Animator.h"

#include <algorithm>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/animator/AnimatorAssets.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

EMBER_ENUM_NAMES(platform::AnimatorUpdateMode, {"Normal", 0}, {"UnscaledTime", 1})

namespace platform {
namespace {
// CurrentState returns a reference, so it needs a string that outlives the call when there is no
// controller.
const std::string EMPTY;
} // namespace

// ---- AnimatorStateBehaviour ----

bool AnimatorStateBehaviour::AppliesTo(const std::string& stateName) const {
    // An empty list means every state; otherwise the name must match exactly, including case.
    return states.empty() || std::find(states.begin(), states.end(), stateName) != states.end();
}

void AnimatorStateBehaviour::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("states", states);
}

// ---- Animator ----

void Animator::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("controller", controller);
    v.Field("skeletonAnimation", skeletonAnimation);
    v.Field("speed", speed);
    v.Field("updateMode", updateMode);
}

void Animator::Awake() {
    Build();
}

void Animator::SetController(std::shared_ptr<const AnimatorData> data) {
    m_data = std::move(data);
    // Data given here takes priority over the controller address in later builds. Passing null
    // ends that and loads by address again.
    m_dataOverride = m_data != nullptr;
    Build();
}

void Animator::Build() {
    if (!m_dataOverride) {
        m_data = AnimatorAssets::Load(controller.address);
        if (!m_data && !controller.address.empty())
            Log::Once("animator:component-data:" + controller.address, LogLevel::Warn, "animator",
                      "Animator on '{0}' has no graph '{1}'; it stays idle", gameObject().name(),
                      controller.address);
    }
    m_controller.reset();
    m_layers.clear();
    if (!m_data)
        return;
    m_controller = std::make_unique<AnimatorController>(m_data);
    // Sized before the callbacks are attached, because PlayState and Passes ignore a layer outside
    // this range.
    m_layers.resize(size_t(m_controller->LayerCount()));
    m_controller->onPlay = [this](int layer, const AnimatorState& s, float duration) {
        PlayState(layer, s, duration);
    };
    m_controller->onStateExit = [this](int layer, const std::string& s) { RaiseState(false, layer, s); };
    m_controller->onStateEnter = [this](int layer, const std::string& s) { RaiseState(true, layer, s); };
}

// Looked up afresh on each call, so a skeleton added after Build is still found. The explicit
// reference wins over a component on this object, which wins over one in the children.
SkeletonAnimation* Animator::Skeleton() const {
    if (SkeletonAnimation* s = skeletonAnimation.Get())
        return s;
    if (auto* s = GetComponent<SkeletonAnimation>())
        return s;
    return GetComponentInChildren<SkeletonAnimation>(true);
}

void Animator::PlayState(int layer, const AnimatorState& state, float duration) {
    if (layer < 0 || size_t(layer) >= m_layers.size())
        return;
    Layer& l = m_layers[size_t(layer)];
    // Raised even when the same state is entered again, so a completion from the previous
    // animation no longer matches: a callback made at generation 3 is ignored once the layer is at
    // 4.
    ++l.generation;
    l.entry = {};
    // The state must outlive this record, since Evaluate reads its speed through the pointer on
    // later updates.
    l.state = &state;
    l.passes = 0;
    // A state without an animation is still the layer's current one; it has no entry, so its
    // passes stay at 0.
    if (state.animation.empty())
        return;
    SkeletonAnimation* s = Skeleton();
    if (!s) {
        Log::Once("animator:no-skeleton:" + std::to_string(GetInstanceID()), LogLevel::Warn, "animator",
                  "Animator on '{0}' has no skeleton to play '{1}' on", gameObject().name(), state.animation);
        return;
    }
    TrackEntryHandle e = s->SetAnimation(layer, state.animation, state.loop);
    if (!e)
        return;
    e->mixDuration = duration;
    e->timeScale = state.speed * speed;
    l.entry = e;
    // The callback lives on an entry held by the skeleton side, so it reaches the animator through
    // a Ref and checks the controller, the layer and the generation before reporting.
    Ref<Animator> self(this);
    const int generation = l.generation;
    e->onComplete = [self, layer, generation](TrackEntry&) {
        Animator* a = self.Get();
        if (a && a->m_controller && size_t(layer) < a->m_layers.size() &&
            a->m_layers[size_t(layer)].generation == generation)
            a->m_controller->NotifyStateDone(layer);
    };
}

void Animator::RaiseState(bool enter, int layer, const std::string& state) {
    // A listener may destroy this animator, so self is tested after each outside call before
    // members are used again.
    Ref<Animator> self(this);
    (enter ? onStateEnter : onStateExit).Raise(state, layer);
    if (!self)
        return;
    // Gathered as Refs before any is called, because a callback may add or remove components. One
    // that is destroyed or disabled before its turn is skipped.
    std::vector<Ref<AnimatorStateBehaviour>> behaviours;
    for (AnimatorStateBehaviour* b : gameObject().GetComponents<AnimatorStateBehaviour>())
        behaviours.emplace_back(b);
    for (auto& ref : behaviours) {
        AnimatorStateBehaviour* b = ref.Get();
        if (!b || !b->enabled() || b->IsPendingDestroy() || !b->AppliesTo(state))
            continue;
        if (enter)
            b->OnStateEnter(*this, state, layer);
        else
            b->OnStateExit(*this, state, layer);
        if (!self)
            return;
    }
}

float Animator::Passes(int layer) {
    if (layer < 0 || size_t(layer) >= m_layers.size())
        return 0;
    Layer& l = m_layers[size_t(layer)];
    if (TrackEntry* e = l.entry.Get()) {
        const float end = e->AnimationEnd();
        // Progress is counted in animation lengths: a track time of 3 over an end of 2 gives 1.5.
        // A zero-length animation cannot be divided, so it goes from 0 to 1 when its entry
        // completes.
        l.passes = end > 0 ? e->TrackTime() / end : (e->IsComplete() ? 1.0f : 0.0f);
    }
    // An entry replaced by other code keeps the passes it had reached.
    return l.passes;
}

void Animator::Evaluate(float dt) {
    if (!m_controller)
        return;
    // A negative speed stops the graph's clock instead of reversing it, while the track entries
    // below still receive the signed value.
    const float step = dt * std::max(0.0f, speed);
    for (Layer& l : m_layers) {
        // Refreshed on each update so a new speed reaches animations already playing; a state
        // speed of 2 at animator speed 0.5 gives 1.
        if (TrackEntry* e = l.entry.Get(); e && l.state)
            e->timeScale = l.state->speed * speed;
    }
    // A callback may destroy this animator; the controller then stops, and nothing runs after it here.
    m_controller->Update(step, [this](int layer) { return Passes(layer); });
}

// ---- Parameters and states ----

void Animator::SetTrigger(std::string_view n) {
    // Values live in the controller. A write without one is dropped, not kept for later, and Build
    // does not carry values over to the new controller.
    if (m_controller)
        m_controller->SetTrigger(n);
}
void Animator::ResetTrigger(std::string_view n) {
    if (m_controller)
        m_controller->ResetTrigger(n);
}
bool Animator::GetTrigger(std::string_view n) const {
    return m_controller && m_controller->GetTrigger(n);
}
void Animator::SetBool(std::string_view n, bool value) {
    if (m_controller)
        m_controller->SetBool(n, value);
}
bool Animator::GetBool(std::string_view n) const {
    return m_controller && m_controller->GetBool(n);
}
void Animator::SetInteger(std::string_view n, int value) {
    if (m_controller)
        m_controller->SetInteger(n, value);
}
int Animator::GetInteger(std::string_view n) const {
    // A 0 can be the stored value or the lack of a controller; LayerCount() is also 0 without one.
    return m_controller ? m_controller->GetInteger(n) : 0;
}
void Animator::SetFloat(std::string_view n, float value) {
    if (m_controller)
        m_controller->SetFloat(n, value);
}
float Animator::GetFloat(std::string_view n) const {
    return m_controller ? m_controller->GetFloat(n) : 0;
}
std::vector<std::string> Animator::Parameters(AnimatorParameterType type) const {
    return m_controller ? m_controller->Parameters(type) : std::vector<std::string>{};
}
void Animator::ResetTriggers(const std::vector<std::string>& except) {
    if (m_controller)
        m_controller->ResetTriggers(except);
}
bool Animator::Play(std::string_view state, int layer) {
    return m_controller && m_controller->Play(state, layer);
}
void Animator::NotifyStateDone(int layer) {
    // Takes the same path as a finished animation but without the generation check, so the caller
    // must be sure which state the layer is in.
    if (m_controller)
        m_controller->NotifyStateDone(layer);
}
const std::string& Animator::CurrentState(int layer) const {
    return m_controller ? m_controller->CurrentState(layer) : EMPTY;
}
float Animator::TimeInState(int layer) const {
    return m_controller ? m_controller->TimeInState(layer) : 0;
}
int Animator::LayerCount() const {
    return m_controller ? m_controller->LayerCount() : 0;
}

} // namespace platform

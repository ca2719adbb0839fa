/*
 * Keeps the game's clocks and its time scale in two function-local statics, each built on first
 * use. The accessors read the frame state that State() exposes for writing, while the scale comes
 * from the effect value and a map of live pauses. A pause lasts until its token erases its id from
 * that map.
 */
#include "platform/time/Time.h"

#include <map>

namespace platform {
namespace {
Time::FrameState& FS() {
    static Time::FrameState s;
    return s;
}
struct ScaleState {
    float effect = 1.f;
    std::map<uint64_t, PauseReason> pauses;
    uint64_t nextId = 1;
};
ScaleState& SS() {
    static ScaleState s;
    return s;
}
} // namespace

double Time::time() { return FS().time; }
float Time::deltaTime() { return FS().inFixedStep ? kFixedStep : FS().deltaTime; }
double Time::unscaledTime() { return FS().unscaledTime; }
float Time::unscaledDeltaTime() { return FS().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return kFixedStep; }
int64_t Time::frameCount() { return FS().frameCount; }
float Time::timeScale() { return TimeScale::Effective(); }
bool Time::inFixedStep() { return FS().inFixedStep; }
Time::FrameState& Time::State() { return FS(); }
void Time::ResetForTests() { FS() = FrameState{}; }

// Releases the pause held so far before taking over the other's id. Zeroing the source keeps its
// destructor from ending the pause just moved; without the self check, assigning a token to itself
// would end its own pause.
TimeScale::PauseToken& TimeScale::PauseToken::operator=(PauseToken&& o) noexcept {
    if (this != &o) {
        Release();
        m_id = o.m_id;
        o.m_id = 0;
    }
    return *this;
}
void TimeScale::PauseToken::Release() {
    if (m_id) SS().pauses.erase(m_id);
    m_id = 0;
}
// Ids start at 1 because 0 marks an empty token. Two pauses with the same reason get separate
// entries, so each must be released.
TimeScale::PauseToken TimeScale::Pause(PauseReason reason) {
    uint64_t id = SS().nextId++;
    SS().pauses[id] = reason;
    return PauseToken(id);
}
void TimeScale::SetEffect(float scale) { SS().effect = scale < 0 ? 0 : scale; }
float TimeScale::Effect() { return SS().effect; }
float TimeScale::Effective() { return SS().pauses.empty() ? SS().effect : 0.f; }
bool TimeScale::IsPaused() { return !SS().pauses.empty(); }
bool TimeScale::IsPausedFor(std::initializer_list<PauseReason> reasons) {
    for (auto& [id, r] : SS().pauses)
        for (auto want : reasons)
            if (r == want) return true;
    return false;
}
// The id counter keeps running, so a token that outlives the reset cannot erase a later pause.
void TimeScale::ResetForTests() {
    SS().effect = 1.f;
    SS().pauses.clear();
}

} // namespace platform

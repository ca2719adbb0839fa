/*
 * Owns the top-level tweens in a process-wide registry and gives callers handles that stop
 * resolving once a tween dies or joins a sequence. Creation calls end in Register, which fills a
 * slot; Update and the kill calls walk the active list inside a dispatch scope. A kill invalidates
 * the handle at once, but the object is destroyed only when the outermost scope closes, so
 * callbacks can kill tweens during a walk. Sequence handles look up their sequence on each call
 * and move legs out of the registry into it.
 */
#include "platform/tween/Tweens.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <random>

namespace platform {
namespace {

constexpr uint32_t DEFAULT_SEED = 12345;

struct Slot {
    std::unique_ptr<Tween> tween;
    uint32_t generation = 1;
};

// Tweens live in slots (a handle is slot + generation). Killed tweens keep their slot, dead to handles, until
// the outermost dispatch scope closes; only then are they destroyed and the slot reused.
struct Registry {
    // Owns the tweens; `active` holds raw pointers to the same objects, so entries there must go
    // before their tween is destroyed.
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    // Slots whose tween is killed but not yet destroyed; they join freeSlots only in Collect.
    std::vector<uint32_t> graveyard;
    std::vector<Tween*> active; // creation order: later writes to a shared property win
    int depth = 0;
    // Set when `active` may hold killed or nested tweens, so that Collect can return early
    // otherwise.
    bool dirty = false;
    std::mt19937 random{DEFAULT_SEED};
    std::function<float(float, float)> randomSource;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

// Skips 0 on wrap-around (4294967295 goes to 1), because lookups treat generation 0 as no tween.
void BumpGeneration(Slot& slot) {
    if (++slot.generation == 0)
        slot.generation = 1;
}

void Collect() {
    Registry& r = Reg();
    if (!r.dirty)
        return;
    r.dirty = false;
    // Nested legs leave the list too: their sequence owns and moves them now, and may destroy
    // them.
    std::erase_if(r.active, [](const Tween* t) { return t->IsKilled() || t->IsNested(); });
    // Destroyed after the books are straight: a closure's destructor may create or kill tweens.
    std::vector<std::unique_ptr<Tween>> dead;
    for (uint32_t index : r.graveyard) {
        dead.push_back(std::move(r.slots[index].tween));
        r.freeSlots.push_back(index);
    }
    r.graveyard.clear();
    // Holding the depth above zero keeps scopes opened by those destructors from re-entering
    // Collect. Tweens killed there set `dirty` again and wait for the next outermost scope to
    // close.
    ++r.depth;
    dead.clear();
    --r.depth;
}

// Every live top-level tween in creation order, including ones created by callbacks while walking.
template <class F> void ForEachTopLevel(F&& f) {
    Registry& r = Reg();
    // The count is read once, so tweens registered during the walk are not visited by it. Indexing
    // rather than iterators survives the vector growing under a callback.
    const size_t count = r.active.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = r.active[i];
        if (t->IsKilled() || t->IsNested())
            continue;
        f(*t);
    }
}

TweenSequence* FindSequence(TweenId id) {
    return dynamic_cast<TweenSequence*>(FindTween(id));
}

} // namespace

Tween* FindTween(TweenId id) {
    Registry& r = Reg();
    if (id.generation == 0 || id.index >= r.slots.size())
        return nullptr;
    Slot& slot = r.slots[id.index];
    // The slot may have been reused since the handle was made, which the generation reveals, or
    // emptied by a move into a sequence.
    if (slot.generation != id.generation || !slot.tween || slot.tween->IsKilled())
        return nullptr;
    return slot.tween.get();
}

// Bumping the generation makes existing handles stale immediately while the object stays alive for
// Collect. A repeated call with the same id then fails the generation check, so a slot enters the
// graveyard once per tween.
void NotifyTweenKilled(TweenId id) {
    Registry& r = Reg();
    r.dirty = true;
    if (id.generation == 0 || id.index >= r.slots.size())
        return;
    Slot& slot = r.slots[id.index];
    if (slot.generation != id.generation)
        return;
    BumpGeneration(slot);
    r.graveyard.push_back(id.index);
}

TweenDispatchScope::TweenDispatchScope() {
    ++Reg().depth;
}

// A kill from a callback inside Update takes the depth from 1 to 2 and back to 1, collecting
// nothing; Update's own scope then reaches 0 and collects.
TweenDispatchScope::~TweenDispatchScope() {
    if (--Reg().depth == 0)
        Collect();
}

float TweenRandomRange(float lo, float hi) {
    Registry& r = Reg();
    // The standard distribution requires lo <= hi, so reversed bounds are swapped first; a custom
    // source gets them ordered as well.
    if (hi < lo)
        std::swap(lo, hi);
    if (r.randomSource)
        return r.randomSource(lo, hi);
    return std::uniform_real_distribution<float>(lo, hi)(r.random);
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    TweenDispatchScope scope;
    ForEachTopLevel([&](Tween& t) {
        // The tween's own scale applies in both modes: a 0.02 s frame at time scale 2 advances it
        // by 0.04 s.
        const float dt = t.GetUpdateMode() == UpdateMode::Unscaled ? unscaledDt : scaledDt;
        t.Advance(static_cast<double>(dt) * t.TimeScale());
    });
}

TweenHandle Tweens::Register(std::unique_ptr<Tween> tween) {
    if (!tween)
        return {};
    Registry& r = Reg();
    uint32_t index = 0;
    if (!r.freeSlots.empty()) {
        // A reused slot had its generation bumped when its last tween left, so old handles to it
        // do not match the new one.
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    Slot& slot = r.slots[index];
    const TweenId id{index, slot.generation};
    // The id and the raw pointer are taken before the move below, which leaves `tween` null.
    tween->AttachId(id);
    r.active.push_back(tween.get());
    slot.tween = std::move(tween);
    return TweenHandle(id);
}

std::unique_ptr<Tween> Tweens::TakeForSequence(TweenId leg, const Tween& sequence) {
    Tween* t = FindTween(leg);
    if (t == nullptr) {
        Log::Warn("tween", "cannot add a dead tween to a sequence");
        return nullptr;
    }
    // Comparing with the sequence itself is enough to prevent cycles: a sequence already nested
    // has lost its handle, so nothing can be added to it through one.
    if (t == &sequence || t->HasAdvanced()) {
        Log::Warn("tween", "only a fresh tween can join a sequence (not itself, not one already playing)");
        return nullptr;
    }
    Registry& r = Reg();
    Slot& slot = r.slots[leg.index];
    std::unique_ptr<Tween> taken = std::move(slot.tween);
    BumpGeneration(slot);
    // The slot is free at once, without the graveyard, since the tween has moved out and nothing
    // in it awaits destruction.
    r.freeSlots.push_back(leg.index);
    r.dirty = true;
    // The old id must go, because its slot can now be given to another tween.
    taken->AttachId({});
    return taken;
}

TweenHandle Tweens::Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endDegrees,
                           float duration, RotateMode mode) {
    return Register(
        std::make_unique<RotateTween>(std::move(getter), std::move(setter), endDegrees, duration, mode));
}

TweenHandle Tweens::Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                         float power, int numJumps, float duration) {
    return Register(
        std::make_unique<JumpTween>(std::move(getter), std::move(setter), end, power, numJumps, duration));
}

TweenHandle Tweens::Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                         std::vector<Vec3> waypoints, float duration, PathType type, int resolution) {
    return Register(std::make_unique<PathTween>(std::move(getter), std::move(setter), std::move(waypoints),
                                                duration, type, resolution));
}

TweenHandle Tweens::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                          Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    return Register(std::make_unique<ShakeTween>(std::move(getter), std::move(setter), duration, strength,
                                                 vibrato, randomness, snapping, fadeOut));
}

TweenHandle Tweens::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                          float duration, int vibrato, float elasticity) {
    return Register(std::make_unique<PunchTween>(std::move(getter), std::move(setter), punch, duration,
                                                 vibrato, elasticity));
}

// The getter returns the captured `from`, so the start value is the same whenever the tween
// starts.
TweenHandle Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    return Register(
        std::make_unique<ValueTween<float>>([from] { return from; }, std::move(onValue), to, duration));
}

TweenHandle Tweens::DelayedCall(float delay, std::function<void()> callback) {
    // With no getter or setter it reads and writes no property; the delay is the tween's duration,
    // and completion runs the callback.
    auto timer = std::make_unique<ValueTween<float>>(nullptr, nullptr, 0.f, delay);
    timer->SetEase(Ease::Linear);
    timer->onComplete = std::move(callback);
    return Register(std::move(timer));
}

SequenceHandle Tweens::Sequence() {
    return SequenceHandle(Register(std::make_unique<TweenSequence>()).Id());
}

// A sequence whose own target matches is killed whole, while any other tween is only asked to mute
// the key, which a sequence passes on to its legs.
void Tweens::KillTarget(uint64_t targetKey, bool complete) {
    if (targetKey == 0)
        return;
    TweenDispatchScope scope;
    ForEachTopLevel([&](Tween& t) {
        if (t.Target() == targetKey)
            t.Kill(complete);
        else
            t.MuteTarget(targetKey);
    });
}

void Tweens::OnTargetDestroyed(uint64_t targetKey) {
    if (targetKey == 0)
        return;
    TweenDispatchScope scope;
    ForEachTopLevel([&](Tween& t) {
        if (t.Target() == targetKey)
            t.KillSilently();
        else
            t.MuteTarget(targetKey);
    });
}

// Tweens created by callbacks during this walk survive it.
void Tweens::KillAll(bool complete) {
    TweenDispatchScope scope;
    ForEachTopLevel([&](Tween& t) { t.Kill(complete); });
}

bool Tweens::IsTweening(uint64_t targetKey) {
    bool found = false;
    ForEachTopLevel([&](Tween& t) { found = found || t.UsesTarget(targetKey); });
    return found;
}

// Killed tweens awaiting destruction are left out, even when called from a callback.
int Tweens::ActiveCount() {
    int count = 0;
    ForEachTopLevel([&](Tween&) { ++count; });
    return count;
}

void Tweens::SetRandomSource(std::function<float(float, float)> range) {
    Reg().randomSource = std::move(range);
}

// Has no effect on values while a custom source is set.
void Tweens::SeedRandom(uint32_t seed) {
    Reg().random.seed(seed);
}

void Tweens::ResetForTests() {
    // Clearing `active` here would pull the list from under a walk in progress.
    if (Reg().depth > 0) {
        Log::Error("tween", "ResetForTests called from inside a tween callback; ignored");
        return;
    }
    {
        // This scope closes before the reset below, so the killed tweens are destroyed first.
        // Slots and generations are kept, so handles from before the reset stay dead.
        TweenDispatchScope scope;
        ForEachTopLevel([](Tween& t) { t.KillSilently(); });
    }
    Registry& r = Reg();
    r.active.clear();
    r.random.seed(DEFAULT_SEED);
    r.randomSource = nullptr;
}

namespace {
// Moves a fresh leg into a sequence still being built; `add` places it on the timeline.
template <class Add> void AddLeg(TweenId sequence, const TweenHandle& leg, Add&& add) {
    TweenDispatchScope scope;
    TweenSequence* s = FindSequence(sequence);
    if (s == nullptr)
        return;
    // Checked before the leg is taken: after that, a refusal by the sequence would destroy the leg
    // instead of leaving it to play on its own.
    if (s->IsStarted()) {
        Log::Warn("tween", "cannot add a leg to a sequence that has already started");
        return;
    }
    if (auto taken = Tweens::TakeForSequence(leg.Id(), *s))
        add(*s, std::move(taken));
}
} // namespace

// Returns the same handle even when the leg was refused, so a chain of calls continues past a dead
// sequence or leg.
SequenceHandle SequenceHandle::Append(const TweenHandle& leg) const {
    AddLeg(m_id, leg, [](TweenSequence& s, std::unique_ptr<Tween> t) { s.Append(std::move(t)); });
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& leg) const {
    AddLeg(m_id, leg, [](TweenSequence& s, std::unique_ptr<Tween> t) { s.Join(std::move(t)); });
    return *this;
}

SequenceHandle SequenceHandle::Insert(float at, const TweenHandle& leg) const {
    AddLeg(m_id, leg, [at](TweenSequence& s, std::unique_ptr<Tween> t) { s.Insert(at, std::move(t)); });
    return *this;
}

// A dead handle makes this do nothing; a sequence that has started refuses the edit itself and
// logs it.
SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (TweenSequence* s = FindSequence(m_id))
        s->AppendInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (TweenSequence* s = FindSequence(m_id))
        s->PrependInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    if (TweenSequence* s = FindSequence(m_id))
        s->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::PrependCallback(std::function<void()> callback) const {
    if (TweenSequence* s = FindSequence(m_id))
        s->PrependCallback(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float at, std::function<void()> callback) const {
    if (TweenSequence* s = FindSequence(m_id))
        s->InsertCallback(at, std::move(callback));
    return *this;
}

} // namespace platform

#pragma once
// The base of every boss: a hittable object tied to the level's boss events. It is announced by a zone,
// plays its own entrance, starts its skill loop when the level says the bosses are ready, feeds the HUD's
// boss bar, and at its death releases its coin burst; the last boss of the level to fall awards the level's
// three stars and fires its dead key.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "enemies/STObjectInteractive.h"
#include "platform/anim/AnimationState.h"

namespace platform {
class CircleCollider2D;
class Collider2D;
} // namespace platform

class STObjectBoss : public STObjectInteractive {
public:
    // Seconds between the three stars of the award (game time).
    static constexpr float STAR_INTERVAL = 0.25f;
    // Boss events kept for the runner's trace between two of its frames.
    static constexpr size_t MAX_EVENTS = 64;

    platform::Ref<platform::GameObject> m_coinPhysic; // a child coin burst, inactive until the death
    float visibleRange = 10; // radius given to visibleCollider when the boss first runs
    std::string animIdle;    // looped one frame after the level's ready event
    std::string animWin;
    platform::Ref<platform::CircleCollider2D> visibleCollider;
    int coin = 5;                                        // coins handed to the burst at creation
    platform::Ref<platform::GameObject> m_virtualCamera; // frames the entrance

    // Every active boss of the scene when this one was created, itself included.
    std::vector<platform::Ref<STObjectBoss>> sameBossesInLevel;

    bool bossStarted() const { return m_bossStarted; }
    bool entranceDone() const { return m_entranceDone; }
    // The object carrying the boss's skeleton (hidden or shrunk before the entrance).
    platform::GameObject* SkeletonObject() const;
    // "hidden", "appearing", "fighting", "dying": what the runner's summary shows.
    const char* Phase() const;

    void Awake() override;
    void Start() override;
    void OnDestroy(platform::DestroyReason reason) override;

    // A hit never drops a boss into the hittable base's idle loop.
    void OnResumeAfterHit() override {}
    // The base hit, then the boss bar's report.
    void OnHit(const std::shared_ptr<DamageDealerInfo>& attackerInfor) override;
    // The death step: death effect, coin burst, star award. Bosses then destroy themselves.
    void OnDeadFinish() override;

    virtual void OnAppear() {}
    virtual void OnResetSavePoint(std::optional<platform::Vec2>) {}
    virtual void OnFinish(bool) {}
    // Starts the boss once, and only after its own entrance is over.
    virtual void OnReadyPlay();
    virtual void OnReady();
    virtual void Init() {}
    virtual void StartBoss() {}

    void VisitFields(platform::FieldVisitor& v) override;
    static void Reflect(platform::TypeBuilder<STObjectBoss>& t);

    // Boss events since the last call, oldest first ("appear BossGoldhorn", "dead BossGoldhorn", ...), for
    // the runner's trace.
    static std::vector<std::string> TakeEvents();
    static void NoteEvent(const std::string& what, const platform::GameObject& boss);

protected:
    // Track 0 of the boss's skeleton (its skills); an empty handle without a skeleton or animation.
    platform::TrackEntryHandle Play(std::string_view name, bool loop);
    // Seconds of one pass of an animation; 0 without it.
    float Length(std::string_view name) const;
    // The flinch on track 1, over whatever skill runs on track 0, which then shows again.
    void Flinch(std::string_view name);
    // A positional sound at the boss; nothing for an empty clip.
    void Sound(const platform::AssetRef& clip, float distance) const;
    // Current over maximum hit points; 0 for a maximum of 0.
    float HpRatio() const { return maxHP > 0 ? m_currentHP / maxHP : 0; }
    // Hurts the hero once when one of his colliders overlaps `area` (within `mask`; every layer when empty).
    bool HitHeroInArea(const platform::Collider2D* area, platform::LayerMask mask, int damage);
    // The entrance's reveal: the skeleton's object shows shrunk to nothing, plays `appear` once (`without`
    // runs instead when there is no such animation) and takes `scale` three frames later.
    void RevealSkeleton(const char* appear, platform::Vec3 scale, std::function<void()> without);
    // The boss's damaging body and its own collider on or off together (burrowed, falling, dead).
    static void SwitchBody(platform::GameObject* body, platform::Collider2D* collider, bool on);
    // The hero's position, or the boss's own when there is no hero.
    platform::Vec2 HeroPosition() const;

    // The end of an entrance: `idle` loops, the framing camera goes off, and `seconds` later the boss is
    // ready.
    platform::Routine IDelayReady(const char* idle, float seconds);
    // The end of an entrance through a portal: the skeleton takes `scale` and plays `idle` once, then loops
    // it while the portal shrinks away in `portalSeconds`, and `seconds` later the boss is ready.
    platform::Routine IDelayReadyFromPortal(platform::Ref<platform::GameObject> portal, platform::Vec3 scale,
                                            const char* idle, float portalSeconds, float seconds);
    // Ends the entrance: the framing camera goes off and the level hears that this boss is ready.
    void EntranceOver();
    void SetVirtualCamera(bool on);
    void ReportHp();

private:
    bool m_entranceDone = false;
    bool m_bossStarted = false;
    bool m_appeared = false;

    platform::Routine IReady();
    platform::Routine IRevealSkeleton(platform::Vec3 scale);
};

// The zone that announces the boss fight when the hero first enters it.
class BossVisibleRange : public platform::Component {
public:
    bool m_stop = false; // set once the zone has fired; never re-armed

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void VisitFields(platform::FieldVisitor& v) override;
};

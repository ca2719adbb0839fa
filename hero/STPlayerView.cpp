/*
 * Turns animator states, skeleton events and level events into the hero's looks, sounds and time
 * effects. Animator states arrive by name in OnStateEnter and OnStateExit, skeleton events in
 * OnAnimationEvent; some are passed on as messages to the hero object, and others end Fight or
 * Hurt through the state machine held by STPlayerStats. A swing runs from the weapon's fight
 * event, through the skeleton's "attack" and "repeat" events, to the completion that requests
 * Other. Hit-stop and slow motion share one global time scale, so three flags record which of them
 * this view has running.
 */
#include "hero/STPlayerView.h"

#include <any>

#include "core/ConfigLoader.h"
#include "core/GameConstant.h"
#include "core/GameExtension.h"
#include "core/GameUtils.h"
#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "hero/STGameController.h"
#include "hero/STPlayerStats.h"
#include "hero/Weapon.h"
#include "level/GameController.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/message/Message.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
constexpr const char* kTag = "hero";

// A profile not loaded yet (a level opened straight from a tool) dresses the hero in the defaults.
std::string SkinOrDefault(const std::string& skin) {
    return skin.empty() ? std::string(GameConstant::DEFAULT_SKIN) : skin;
}
std::string WeaponOrDefault(const std::string& weapon) {
    return weapon.empty() ? std::string(GameConstant::DEFAULT_WEAPON) : weapon;
}
} // namespace

void STPlayerView::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("m_slowMotionFightTime", m_slowMotionFightTime);
    v.Field("m_slowMotionDashTime", m_slowMotionDashTime);
    v.Field("m_dashShakeForce", m_dashShakeForce);
    v.Field("m_activeSoundFight", m_activeSoundFight);
    v.Field("m_hitPosition", m_hitPosition);
    v.Field("m_spine", m_spine);
    v.Field("m_fxJump", m_fxJump);
    v.Field("m_fxHit", m_fxHit);
    v.Field("m_fxHitWall", m_fxHitWall);
    v.Field("m_fxCritical", m_fxCritical);
    v.Field("m_fxHeal", m_fxHeal);
    v.Field("m_fxDash", m_fxDash);
    v.Field("m_fxExplosion", m_fxExplosion);
    v.Field("m_ghost", m_ghost);
    v.Field("m_magnet", m_magnet);
    v.Field("m_animator", m_animator);
    v.Field("m_clipJumpGround", m_clipJumpGround);
    v.Field("m_clipJumpAir", m_clipJumpAir);
    v.Field("m_clipFightWall", m_clipFightWall);
    v.Field("m_clipSlide", m_clipSlide);
    v.Field("m_clipDash", m_clipDash);
    v.Field("m_clipDead", m_clipDead);
    v.Field("m_clipFinish", m_clipFinish);
    v.Field("m_clipFootSteps", m_clipFootSteps);
    v.Field("m_clipHitEffect", m_clipHitEffect);
    v.Field("m_clipHitVoice", m_clipHitVoice);
}

// These names are the message contract: senders address the methods by string, so renaming one
// here without its senders breaks the link.
void STPlayerView::Reflect(TypeBuilder<STPlayerView>& t) {
    // The hub's hit event is heard by subscription only: hazards' "OnHit" messages never reach the cache.
    t.Method("OnStateEnter", &STPlayerView::OnStateEnter)
        .Method("OnStateExit", &STPlayerView::OnStateExit)
        .Method("OnJumpView", &STPlayerView::OnJumpView)
        .Method("OnBeatCritical", &STPlayerView::OnBeatCritical)
        .Method("OnBeatNormal", &STPlayerView::OnBeatNormal)
        .Method("OnBeatWall", &STPlayerView::OnBeatWall)
        .Method("OnDashContinue", &STPlayerView::OnDashContinue);
}

// References set by the designer are kept, and only empty ones are searched for among the
// children, inactive ones included. The stats component must sit on this same object.
void STPlayerView::Awake() {
    m_stats = GetComponent<STPlayerStats>();
    if (!m_spine)
        m_spine = GetComponentInChildren<SkeletonAnimation>(true);
    if (!m_animator)
        m_animator = GetComponentInChildren<Animator>(true);
    Listen(STGameController::updatePlayerHpEvent,
           [this](int last, int current) { OnUpdateHp(last, current); });
    Listen(STGameController::hitPlayerEvent,
           [this](const std::shared_ptr<DamageDealerInfo>& info) { OnHit(info); });
    Listen(GameController::changeSkinEvent, [this](const std::string& skin) { OnChangeSkin(skin); });
    Listen(GameController::activeMagnetEvent, [this] { OnActiveMagnet(); });
    Listen(GameController::buffHeartEvent, [this](Vec2 p) { OnBuffHeart(p); });
    Listen(GameController::loadSavePointEvent, [this](std::optional<Vec2>) { OnRevive(); });
    Listen(MainController::equipWeaponEvent, [this](const std::string& skin) { OnEquipWeapon(skin); });
    Listen(GameController::finishEvent, [this](Vec2, Vec2) {
        // Remembers which run was finished. OnAnimationComplete later compares it with the current
        // level result, so a "win" animation that ends after the result was replaced does not
        // complete the wrong run.
        m_finished = true;
        m_finishedRun = MainModel::levelResult;
    });
}

// Dresses the skeleton and subscribes to it once, however often the object is enabled again; a
// second subscription would handle each animation event twice. The flag is set only after a
// skeleton is found, so without one the next enable tries again.
void STPlayerView::OnEnable() {
    if (m_subscribedSkeleton)
        return;
    SkeletonAnimation* spine = m_spine.Get();
    if (!spine)
        return;
    m_subscribedSkeleton = true;
    GameExtension::SetMixSkin(*spine, SkinOrDefault(MainModel::CurrentSkin()),
                              WeaponOrDefault(MainModel::CurrentWeapon()));
    m_skeletonSubscriptions.push_back(spine->onEvent.Add(
        [this](TrackEntry& entry, const AnimationEvent& e) { OnAnimationEvent(entry, e); }));
    m_skeletonSubscriptions.push_back(
        spine->onComplete.Add([this](TrackEntry& entry) { OnAnimationComplete(entry); }));
}

void STPlayerView::OnDisable() {
    // The view's routines end with its object: an effect cut short must not leave the game frozen or slowed.
    ReleaseTimeScale();
}

void STPlayerView::OnDestroy(DestroyReason) {
    m_skeletonSubscriptions.clear();
    m_weaponSubscriptions.clear();
    ReleaseTimeScale();
}

// Resets the scale only if one of this view's own effects is running, which leaves a scale set
// elsewhere alone. Any new routine that changes the scale needs a flag here too, or cutting it
// short would leave the game at the wrong speed.
void STPlayerView::ReleaseTimeScale() {
    if (m_freezing || m_slowFight || m_slowDash)
        TimeScale::SetEffect(1);
    m_freezing = m_slowFight = m_slowDash = false;
}

// ---- Helpers

Transform* STPlayerView::HeroParent() const {
    if (const STPlayerStats* stats = m_stats.Get())
        if (Transform* p = stats->parent.Get())
            return p;
    GameObject* up = gameObject().parent();
    return up ? &up->transform() : nullptr;
}

void STPlayerView::PlayClip(const std::string& clip) {
    if (!clip.empty())
        SoundManager::PlaySound(clip, false, false);
}

// Effects become siblings of the hero, not children, so they stay where they appeared while the
// hero moves on. With no parent they go to the scene root. A lifetime of 0 schedules no
// destruction, and the result is null for an empty reference or a missing template, so callers
// that use it must check.
GameObject* STPlayerView::SpawnFx(const AssetRef& fx, Vec3 position, float lifetime) {
    if (fx.empty())
        return nullptr;
    const GameObject* source = Templates::Get(fx.address);
    if (!source) {
        // The key contains the address, so each missing effect is reported once instead of on
        // every spawn.
        Log::Once("hero-fx|" + fx.address, LogLevel::Warn, kTag, "The hero's effect '{0}' is missing",
                  fx.address);
        return nullptr;
    }
    InstantiateOptions options;
    Transform* parent = HeroParent();
    options.parent = parent ? &parent->gameObject() : nullptr;
    options.sceneRoot = parent == nullptr;
    options.worldPosition = position;
    GameObject* go = Instantiate(*source, options);
    if (go && lifetime > 0)
        Destroy(go, lifetime);
    return go;
}

// Places the effect halfway between attacker and hero: with the attacker at x = 4 and the hero at
// x = 2, it appears at x = 3. It relies on OnHit having cached the hit first, and shows nothing
// when there is no cached hit or the attacker is gone.
void STPlayerView::HitEffectAtMidpoint() {
    if (!m_hitCache)
        return;
    const Transform* attacker = m_hitCache->attacker.Get();
    if (!attacker)
        return;
    const Vec3 mid = (attacker->position() + transform().position()) * 0.5f;
    SpawnFx(m_fxHit, mid, FX_LIFETIME);
}

void STPlayerView::SetSkeletonAlpha(float alpha) {
    if (SkeletonAnimation* spine = m_spine.Get())
        spine->color = Color(1, 1, 1, alpha);
}

void STPlayerView::SetGhosting(bool on) {
    if (SkeletonGhostRenderer* ghost = m_ghost.Get())
        ghost->SetGhosting(on);
}

void STPlayerView::SetDashFx(bool on) {
    if (GameObject* fx = m_fxDash.Get())
        fx->SetActive(on);
}

// The machine is built by the controller, so it may not exist yet; the request is then dropped.
// Callers check the current state first where an unconditional move to Other would override a hurt
// or a lock.
void STPlayerView::RequestOther() {
    if (STPlayerStats* stats = m_stats.Get(); stats && stats->fsm)
        GameUtils::Transition(*stats->fsm, STPlayerState::Other);
}

// ---- Weapon

void STPlayerView::OnEquipWeapon(const std::string& skin) {
    const ConfigLoader* config = ConfigLoader::Instance();
    const WeaponConfig* weaponConfig = config ? config->config.GetWeaponBySkinName(skin) : nullptr;
    if (!weaponConfig)
        return;
    if (SkeletonAnimation* spine = m_spine.Get())
        GameExtension::SetMixSkin(*spine, SkinOrDefault(MainModel::CurrentSkin()), skin);
    const GameObject* source = Templates::Get(weaponConfig->weapon.address.address);
    if (!source) {
        Log::Once("hero-weapon|" + weaponConfig->weapon.address.address, LogLevel::Warn, kTag,
                  "The weapon '{0}' has no template; the hero stays unarmed",
                  weaponConfig->weapon.address.address);
        return;
    }
    InstantiateOptions options;
    options.parent = &gameObject();
    GameObject* go = Instantiate(*source, options);
    if (!go)
        return;
    // Zeroes the offset and rotation so that the weapon sits exactly on the hero's origin,
    // whatever pose its template was saved with.
    go->transform().SetLocalPosition(Vec3());
    go->transform().SetLocalRotation(Quat());
    if (STPlayerStats* stats = m_stats.Get())
        stats->UpdateWeapon(go);
    if (Weapon* weapon = go->GetComponent<Weapon>())
        BindWeapon(*weapon);
}

void STPlayerView::BindWeapon(Weapon& weapon) {
    // Dropping the previous weapon's subscriptions first keeps just one weapon driving the hero's
    // animations.
    m_weaponSubscriptions.clear();
    m_weaponSubscriptions.push_back(weapon.strainEvent.Add([this] { OnStrain(); }));
    m_weaponSubscriptions.push_back(weapon.fightEvent.Add([this] { OnFight(); }));
    m_weaponSubscriptions.push_back(weapon.strainFullEvent.Add([this] { OnStrainFull(); }));
}

// Plays the swing and arranges for its completion to end the Fight state. Without a weapon or a
// skeleton nothing is played and no end is requested from here.
void STPlayerView::OnFight() {
    const STPlayerStats* stats = m_stats.Get();
    const Weapon* weapon = stats ? stats->weapon.Get() : nullptr;
    SkeletonAnimation* spine = m_spine.Get();
    if (!weapon || !spine)
        return;
    TrackEntryHandle entry = spine->SetAnimation(0, weapon->fightAnimation(), false);
    CancelStrain();
    // The callback belongs to the animation entry and may run after this view is gone, so it holds
    // a Ref and looks the view up again instead of capturing a raw pointer.
    Ref<STPlayerView> self(this);
    auto endSwing = [self](TrackEntry&) {
        STPlayerView* view = self.Get();
        const STPlayerStats* s = view ? view->m_stats.Get() : nullptr;
        // Only a swing still running ends here; a hurt or a lock that came first keeps its state.
        if (s && s->fsm && s->fsm->IsInState(STPlayerState::Fight))
            view->RequestOther();
    };
    if (TrackEntry* e = entry.Get())
        e->onComplete = endSwing;
    else
        RequestOther(); // an unknown swing animation never completes
}

void STPlayerView::OnStrain() {
    const STPlayerStats* stats = m_stats.Get();
    const Weapon* weapon = stats ? stats->weapon.Get() : nullptr;
    if (SkeletonAnimation* spine = m_spine.Get(); spine && weapon)
        spine->SetAnimation(0, weapon->strainAnimation, true);
}

// Plays on a separate track, so it layers over the looping strain animation on track 0 instead of
// replacing it.
void STPlayerView::OnStrainFull() {
    const STPlayerStats* stats = m_stats.Get();
    const Weapon* weapon = stats ? stats->weapon.Get() : nullptr;
    if (SkeletonAnimation* spine = m_spine.Get(); spine && weapon && !weapon->strainFullAnimation.empty())
        spine->SetAnimation(STRAIN_FULL_TRACK, weapon->strainFullAnimation, false);
}

// Queues an empty animation on the overlay track, which fades the full-strain pose out over
// CANCEL_STRAIN_MIX. Both the start of a swing and the exit from "Fight" call it, so an
// interrupted charge leaves no pose behind.
void STPlayerView::CancelStrain() {
    if (SkeletonAnimation* spine = m_spine.Get())
        spine->AddEmptyAnimation(STRAIN_FULL_TRACK, CANCEL_STRAIN_MIX, 0);
}

// ---- Skeleton callbacks

void STPlayerView::OnAnimationEvent(TrackEntry&, const AnimationEvent& e) {
    STPlayerStats* stats = m_stats.Get();
    Weapon* weapon = stats ? stats->weapon.Get() : nullptr;
    if (e.name == "attack") {
        if (weapon)
            weapon->StartHit();
        SendMessage(gameObject(), "OnWeaponHit");
    } else if (e.name == "repeat") {
        if (weapon)
            weapon->canHit = false;
        if (m_activeSoundFight) {
            const ConfigLoader* config = ConfigLoader::Instance();
            const SkinConfig* skin = config ? config->config.GetSkin(MainModel::CurrentSkin()) : nullptr;
            if (skin && !skin->fightVoices.empty())
                PlayClip(
                    skin->fightVoices[size_t(Random::RangeInt(0, int(skin->fightVoices.size())))].address);
        }
        SendMessage(gameObject(), "OnWeaponRepeat");
    } else if (e.name == "idle_freeze") {
        StartCoroutine(IHit());
    } else if (e.name == "foot_step") {
        PlayClip(m_soundFootStep);
    } else if (e.name == "fx_attack") {
        StartCoroutine(ISlowMotion());
    } else if (e.name == "shake") {
        GameController::ShakeCamera();
    }
}

// Level flow hangs on these two animations: the restart waits for "dead" to finish playing and the
// completion for "win". A "win" that plays without a finish event still completes the level.
void STPlayerView::OnAnimationComplete(TrackEntry& entry) {
    const std::string& name = entry.AnimationName();
    if (name == "dead")
        GameController::RestartLevel();
    else if (name == "win" && (!m_finished || m_finishedRun.lock() == MainModel::levelResult))
        GameController::CompleteLevel();
}

// ---- Animator states

void STPlayerView::OnStateEnter(const std::string& state) {
    STPlayerStats* stats = m_stats.Get();
    if (state == "Hurt-1") {
        GameController::ShakeCamera();
        SendMessage(gameObject(), "OnHitStart");
    } else if (state == "Dash") {
        PlayClip(m_clipDash);
        if (stats && stats->isGround())
            SetDashFx(true);
        // Stops the trail timer of an earlier dash, so entering "Dash" again restarts the delay
        // and never leaves two timers running.
        m_timerDash.Stop();
        m_timerDash = StartCoroutine(IDash());
    } else if (state == "Run") {
        // One footstep clip is drawn per entry into "Run" and reused for every "foot_step" event
        // until the next entry. An empty list gives an empty name, which PlayClip ignores.
        m_soundFootStep = m_clipFootSteps.empty()
                              ? std::string()
                              : m_clipFootSteps[size_t(Random::RangeInt(0, int(m_clipFootSteps.size())))];
        if (stats)
            stats->isMove = true;
    } else if (state == "Slide") {
        // The sound object is kept so that leaving "Slide" can destroy it. One still present on
        // entry is destroyed first, because overwriting the reference would leave it playing with
        // nothing to stop it.
        if (GameObject* old = m_soundSlide.Get())
            Destroy(old);
        m_soundSlide = m_clipSlide.empty() ? nullptr : SoundManager::PlaySound(m_clipSlide, true, false);
        SendMessage(gameObject(), "OnSlideStart");
    } else if (state == "Dead") {
        PlayClip(m_clipDead);
        Dead();
    } else if (state == "Finish") {
        PlayClip(m_clipFinish);
    }
}

// Undoes what OnStateEnter began. Cleanup sits on the exit because a state can be cut short, in
// which case its animation never completes.
void STPlayerView::OnStateExit(const std::string& state) {
    STPlayerStats* stats = m_stats.Get();
    if (state == "Fight") {
        // Closes the hit window for a swing interrupted before its "repeat" event; otherwise the
        // weapon could go on hitting after the fight.
        if (Weapon* weapon = stats ? stats->weapon.Get() : nullptr)
            weapon->canHit = false;
        CancelStrain();
    } else if (state == "Hurt-1") {
        // Ends Hurt, and nothing else: a finish that locked the hero meanwhile keeps it locked.
        if (stats && stats->fsm && stats->fsm->IsInState(STPlayerState::Hurt))
            RequestOther();
    } else if (state == "Dash") {
        // Stopping the timer before switching the ghosts off matters: a dash shorter than
        // DASH_TRAIL_DELAY would otherwise turn them on after it had ended.
        m_timerDash.Stop();
        m_timerDash = RoutineHandle();
        SetGhosting(false);
        SetDashFx(false);
    } else if (state == "Run-Flip") {
        SendMessage(gameObject(), "OnFlip");
    } else if (state == "Run") {
        if (stats)
            stats->isMove = false;
    } else if (state == "Slide") {
        if (GameObject* old = m_soundSlide.Get())
            Destroy(old);
        m_soundSlide = nullptr;
    }
}

// ---- Other handlers

void STPlayerView::OnJumpView(int index) {
    if (index == 1) {
        PlayClip(m_clipJumpAir);
        StartCoroutine(IFXJump("jump_double"));
    } else if (index == 0) {
        PlayClip(m_clipJumpGround);
        StartCoroutine(IFXJump("jump"));
    }
}

void STPlayerView::OnBeatCritical() {
    // Falls back to the hero's own position when no hit point is assigned.
    const Transform* at = m_hitPosition.Get();
    SpawnFx(m_fxCritical, at ? at->position() : transform().position(), FX_LIFETIME);
}

void STPlayerView::OnBeatNormal() {
    OnBeatCritical();
}

void STPlayerView::OnBeatWall() {
    PlayClip(m_clipFightWall);
    const Transform* at = m_hitPosition.Get();
    SpawnFx(m_fxHitWall, at ? at->position() : transform().position(), FX_LIFETIME);
}

// Restarts the slow motion, so a further call extends it from now. The camera shakes if either
// force component is non-zero: (0, 0.5) shakes it, (0, 0) does not.
void STPlayerView::OnDashContinue() {
    m_timerDashSlowMotion.Stop();
    m_timerDashSlowMotion = StartCoroutine(IDashSlowMotion());
    if (!Math::Approximately(m_dashShakeForce.x, 0) || !Math::Approximately(m_dashShakeForce.y, 0))
        GameController::VibrateCustom(Vec3(m_dashShakeForce.x, m_dashShakeForce.y, 0), DASH_SHAKE_TIME);
}

void STPlayerView::OnUpdateHp(int lastValue, int currentValue) {
    // Only a loss is filtered out: going from 3 to 2 shows nothing, while 2 to 3 shows the heal
    // effect, and so does an update that leaves the value unchanged.
    if (currentValue < lastValue || m_fxHeal.empty())
        return;
    GameObject* fx = SpawnFx(m_fxHeal, transform().position(), 0);
    if (!fx)
        return;
    // SpawnFx puts the effect beside the hero; moving it under the hero with a zero offset makes
    // it follow. It was given no lifetime, so nothing here removes it.
    fx->SetParent(&gameObject(), false);
    fx->transform().SetLocalPosition(Vec3());
    fx->SetActive(true);
}

void STPlayerView::OnHit(const std::shared_ptr<DamageDealerInfo>& info) {
    m_hitCache = info;
}

void STPlayerView::OnChangeSkin(const std::string& skin) {
    SpawnFx(m_fxExplosion, transform().position(), FX_LIFETIME);
    if (SkeletonAnimation* spine = m_spine.Get())
        GameExtension::SetMixSkin(*spine, skin, WeaponOrDefault(MainModel::currentWeapon));
}

void STPlayerView::OnActiveMagnet() {
    if (GameObject* magnet = m_magnet.Get())
        magnet->SetActive(true);
}

// Hides the hero while it is moved to the save point. The skeleton stays transparent until
// IRevive, started by the save point event, or Dead makes it visible again.
void STPlayerView::OnBuffHeart(Vec2 savePoint) {
    SetSkeletonAlpha(0);
    transform().SetPosition(Vec3(savePoint.x, savePoint.y, 0));
}

void STPlayerView::OnRevive() {
    StartCoroutine(IRevive());
}

void STPlayerView::Dead() {
    // Stopped routines never reach their own last steps, so what they would have restored is put
    // back by hand below: the time scale, the skeleton's alpha and the ghost trail. The hit effect
    // comes last and still uses the cached hit.
    StopAllCoroutines();
    m_timerDash = RoutineHandle();
    m_timerDashSlowMotion = RoutineHandle();
    ReleaseTimeScale();
    SetSkeletonAlpha(1);
    SetDashFx(false);
    SetGhosting(false);
    HitEffectAtMidpoint();
}

// ---- Routines

Routine STPlayerView::IHit() {
    if (SoundManager* sounds = SoundManager::Instance(); sounds && !m_clipHitEffect.empty())
        SoundManager::PlaySound(sounds->GetClip(m_clipHitEffect), false, false, true);
    HitEffectAtMidpoint();
    co_await EndOfFrame();
    // Raised before the scale changes, so a disable or death during the freeze knows there is
    // something to release.
    m_freezing = true;
    TimeScale::SetEffect(0);
    co_await RealSeconds(M_HIT_TIME_FREEZE);
    TimeScale::SetEffect(1);
    m_freezing = false;
    PlayClip(m_clipHitVoice);
}

Routine STPlayerView::ISlowMotion() {
    m_slowFight = true;
    TimeScale::SetEffect(SLOW_MOTION_FIGHT_SCALE);
    co_await RealSeconds(m_slowMotionFightTime);
    m_slowFight = false;
    // A hit-stop that began meanwhile is left to end by itself.
    if (!Math::Approximately(TimeScale::Effect(), 0))
        TimeScale::SetEffect(1);
}

// A duration of zero turns the effect off without touching the time scale. The wait is in real
// time, so the slowed clock does not stretch it.
Routine STPlayerView::IDashSlowMotion() {
    if (Math::Approximately(m_slowMotionDashTime, 0))
        co_return;
    m_slowDash = true;
    TimeScale::SetEffect(SLOW_MOTION_DASH_SCALE);
    co_await RealSeconds(m_slowMotionDashTime);
    TimeScale::SetEffect(1);
    m_slowDash = false;
}

// Only switches the trail on; leaving the "Dash" state switches it off.
Routine STPlayerView::IDash() {
    co_await Seconds(DASH_TRAIL_DELAY);
    SetGhosting(true);
}

Routine STPlayerView::IRevive() {
    SetSkeletonAlpha(0);
    co_await Seconds(REVIVE_HIDDEN_TIME);
    SetSkeletonAlpha(1);
}

// The name is taken by value because the routine outlives the call: a reference to the temporary
// string built from the caller's literal would dangle after the first wait.
Routine STPlayerView::IFXJump(std::string animation) {
    const GameObject* source = m_fxJump.Get();
    if (!source)
        co_return;
    InstantiateOptions options;
    Transform* parent = HeroParent();
    options.parent = parent ? &parent->gameObject() : nullptr;
    options.sceneRoot = parent == nullptr;
    options.keepWorld = true;
    GameObject* copy = Instantiate(*source, options);
    if (!copy)
        co_return;
    copy->SetActive(true);
    // The copy can be destroyed during the wait, for example together with its parent, so it is
    // looked up again through the Ref before use.
    Ref<GameObject> fx(copy);
    co_await EndOfFrame();
    GameObject* live = fx.Get();
    if (!live)
        co_return;
    // Either branch disposes of the copy: after its animation has played once, or at once if it
    // has no skeleton to play.
    if (SkeletonAnimation* spine = live->GetComponent<SkeletonAnimation>())
        spine->PlayOnceThenDestroy(animation, 0);
    else
        Destroy(live);
}

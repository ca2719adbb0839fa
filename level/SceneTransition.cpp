/*
 * Slides a top and a bottom bar over the screen and away again for scene changes, cutscenes,
 * teleports and cutscene skips. Awake subscribes the handlers, and each one that moves the bars
 * first kills the running bar tweens, so the newest request wins. Progress is reported from tween
 * callbacks, which tell the caller or the cutscene to go on once the bars arrive. The shared flag
 * m_isClose records whether the screen counts as covered, and decides whether a request animates
 * or is answered at once. Scene changes end in Finish, whether the bars or the mask did the
 * covering.
 */
#include "level/SceneTransition.h"

#include "core/MainController.h"
#include "core/MainModel.h"
#include "core/RemoteConfig.h"
#include "level/GameController.h"
#include "level/LevelPlayHooks.h"
#include "level/MaskVController.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {
// A cutscene's bars move in a quarter of its transition time, after this pause where one is asked for.
constexpr float CUTSCENE_DELAY = 0.1f;
constexpr float SCENE_BAR_SECONDS = 0.5f;
constexpr float TELEPORT_BAR_SECONDS = 0.3f;
// Passed as the delay of the opening tween, so it counts from the moment the bars have met.
constexpr float TELEPORT_HOLD_SECONDS = 1;
constexpr float SKIP_BAR_SECONDS = 1;
// A covered screen that stays covered this long shows the loading indicator.
constexpr double LOADING_AFTER_SECONDS = 1;
constexpr int LOADING_CHILD = 1;
} // namespace

void SceneTransition::Awake() {
    if (GameObject* skip = m_fastForward.Get())
        skip->SetActive(false);
    // The remote setting picks the effect here; OnTransition later only looks at whether the mask
    // object is active.
    if (MaskVController* mask = m_maskV.Get())
        mask->gameObject().SetActive(RemoteConfig::useVMask);
    // The scene begins covered, so the first open request animates from closed bars instead of
    // finishing at once.
    m_isClose = true;
    Listen(MainController::sceneTransitionEvent,
           [this](bool isOpen, const MainController::Action& action) { OnTransition(isOpen, action); });
    KeepSubscription(CutsceneHooks::SubscribeTransition([this](bool isFull, float duration, bool finish) {
        OnCutSceneTransition(isFull, duration, finish);
    }));
    KeepSubscription(CutsceneHooks::SubscribeFinish([this] { OnCutSceneFinish(); }));
    KeepSubscription(
        CutsceneHooks::SubscribeActivateFastForward([this](bool on) { OnActivateFastForwardCutscene(on); }));
    Listen(GameController::teleportEvent, [this](Vec3 destination) { OnTeleport(destination); });
    Listen(GameController::skipCutsceneEvent, [this] { OnStartSkipCutscene(); });
}

void SceneTransition::Start() {
    MainController::ActiveLoading(true, LOADING_CHILD);
}

void SceneTransition::VisitFields(FieldVisitor& v) {
    v.Field("m_blockInput", m_blockInput);
    v.Field("m_top", m_top);
    v.Field("m_bot", m_bot);
    v.Field("m_canvas", m_canvas);
    v.Field("m_maskV", m_maskV);
    v.Field("m_fastForward", m_fastForward);
}

// Two bars of this height add up to the whole canvas: a canvas 1080 high gives 540 each. Without a
// canvas the result is 0, so the bars cover nothing but their callbacks still run.
float SceneTransition::Half() const {
    const RectTransform* canvas = m_canvas.Get();
    return canvas ? canvas->size().y * 0.5f : 0;
}

float SceneTransition::barHeight() const {
    const RectTransform* top = m_top.Get();
    return top ? top->sizeDelta().y : 0;
}

bool SceneTransition::blocksInput() const {
    const GameObject* blocker = m_blockInput.Get();
    return blocker && blocker->activeSelf();
}

// Sets the height at once and keeps each bar's width. A running tween would overwrite it on its
// next step, so callers kill the bars first.
void SceneTransition::SetBars(float height) {
    for (RectTransform* bar : {m_top.Get(), m_bot.Get()})
        if (bar)
            bar->SetSizeDelta({bar->sizeDelta().x, height});
}

void SceneTransition::KillBars() {
    // Killed without completing: a replaced request's callback never runs.
    m_topTween.Kill();
    m_botTween.Kill();
}

// Moves both bars from their present height to the given one, replacing any pair in motion. The
// top bar is always linear; botDefaultEase leaves the bottom one on the tween library's default
// ease. Each callback belongs to one bar, so callers pass just the one they wait for.
void SceneTransition::TweenBars(float height, float duration, float delay, bool botDefaultEase, Action onTop,
                                Action onBot) {
    KillBars();
    auto tween = [&](const Ref<RectTransform>& bar, bool linear, Action done) {
        if (!bar) {
            // A missing bar still reports its arrival, so no request is left waiting.
            return Tweens::DelayedCall(delay + duration, [done] {
                if (done)
                    done();
            });
        }
        // The bar is looked up again on each step, so one destroyed in mid-tween is skipped.
        TweenHandle h = Tweens::To([bar] { return bar ? bar->sizeDelta().y : 0.f; },
                                   [bar](float y) {
                                       if (RectTransform* r = bar.Get())
                                           r->SetSizeDelta({r->sizeDelta().x, y});
                                   },
                                   height, duration)
                            .SetDelay(delay)
                            .SetTarget(bar->gameObject().GetInstanceID());
        if (linear)
            h.SetEase(Ease::Linear);
        if (done)
            h.OnComplete(std::move(done));
        return h;
    };
    m_topTween = tween(m_top, true, std::move(onTop));
    m_botTween = tween(m_bot, !botDefaultEase, std::move(onBot));
}

void SceneTransition::BlockInput(bool on) {
    if (GameObject* blocker = m_blockInput.Get())
        blocker->SetActive(on);
}

// The end of a view change: the internet check may run again, input is free, the covering state is known,
// and then the caller goes on. The state is settled before the caller runs, so a caller that asks for the
// next change at once finds the screen as it now is.
void SceneTransition::Finish(bool closed) {
    MainModel::readyToCheckInternet = true;
    BlockInput(false);
    m_isClose = closed;
    if (closed)
        StartCoroutine(IShowLoading());
    // The action may ask for the next transition at once, which replaces m_action; the copy keeps
    // the running callable alive.
    Action action = m_action;
    if (action)
        action();
}

void SceneTransition::OnTransition(bool isOpen, Action action) {
    m_action = std::move(action);
    BlockInput(true);
    MainModel::readyToCheckInternet = false;
    // Cancels a loading indicator still waiting to appear, and a delayed cutscene step.
    StopAllCoroutines();
    KillBars();
    if (MaskVController* mask = m_maskV.Get(); mask && mask->gameObject().activeInHierarchy()) {
        SetBars(0);
        if (isOpen)
            MainController::ActiveLoading(false, LOADING_CHILD);
        // Finish is not called here: m_isClose keeps its old value and input stays blocked until
        // the mask reports completion.
        mask->TriggerMask(isOpen ? "out" : "in");
        return;
    }
    Ref<SceneTransition> self = this;
    if (isOpen) {
        MainController::ActiveLoading(false, LOADING_CHILD);
        if (!m_isClose) {
            Finish(false);
            return;
        }
        // Opening starts from fully closed bars, whatever height the last effect left them at.
        SetBars(Half());
        TweenBars(0, SCENE_BAR_SECONDS, 0, false, nullptr, [self] {
            if (SceneTransition* s = self.Get())
                s->Finish(false);
        });
        return;
    }
    if (m_isClose) {
        Finish(true);
        return;
    }
    SetBars(0);
    TweenBars(Half(), SCENE_BAR_SECONDS, 0, false, nullptr, [self] {
        if (SceneTransition* s = self.Get())
            s->Finish(true);
    });
}

// Started by Finish when the screen is covered. A scene or cutscene transition within the first
// second stops it before the indicator appears.
Routine SceneTransition::IShowLoading() {
    co_await RealSeconds(LOADING_AFTER_SECONDS);
    MainController::ActiveLoading(true, LOADING_CHILD);
}

Routine SceneTransition::IDelayCall(float delay, Action action) {
    co_await Seconds(delay);
    if (action)
        action();
}

// With finish false a cutscene begins and the bars end at letterbox height; with finish true it
// ends, and isFull asks for a covered screen. A duration of 2 gives bar moves of 0.5 seconds.
void SceneTransition::OnCutSceneTransition(bool isFull, float duration, bool finish) {
    const float t = duration * 0.25f;
    StopAllCoroutines();
    KillBars();
    // A killed transition never runs the callback that would free input, so it is freed here.
    BlockInput(false);
    MainController::ActiveLoading(false, LOADING_CHILD);
    Ref<SceneTransition> self = this;
    auto next = [] { CutsceneHooks::NextCutSceneAction(); };
    if (!finish) {
        if (!isFull) {
            TweenBars(
                LETTERBOX_HEIGHT, t, 0, true,
                [self, next] {
                    if (SceneTransition* s = self.Get())
                        s->m_isClose = false;
                    next();
                },
                nullptr);
        } else if (m_isClose) {
            // Already covered, so the cutscene advances at once behind the bars while they wait
            // 0.1 seconds and then open to the letterbox.
            TweenBars(LETTERBOX_HEIGHT, t, CUTSCENE_DELAY, false, nullptr, nullptr);
            next();
            m_isClose = false;
        } else {
            TweenBars(
                Half(), t, 0, true,
                [self, t, next] {
                    // The opening tween starts before the cutscene advances, so a bar request made
                    // by that step replaces it instead of being killed by it.
                    if (SceneTransition* s = self.Get())
                        s->TweenBars(LETTERBOX_HEIGHT, t, CUTSCENE_DELAY, false, nullptr, nullptr);
                    next();
                },
                nullptr);
        }
        return;
    }
    if (!isFull) {
        next();
    } else if (m_isClose) {
        // The bars are already shut, so only the short pause is left to wait for.
        StartCoroutine(IDelayCall(CUTSCENE_DELAY, next));
    } else {
        TweenBars(
            Half(), t, CUTSCENE_DELAY, true,
            [self, next] {
                next();
                if (SceneTransition* s = self.Get())
                    s->m_isClose = true;
            },
            nullptr);
    }
}

void SceneTransition::OnCutSceneFinish() {
    Ref<SceneTransition> self = this;
    TweenBars(
        0, SCENE_BAR_SECONDS, CUTSCENE_DELAY, false,
        [self] {
            CutsceneHooks::NextCutSceneAction();
            if (SceneTransition* s = self.Get()) {
                s->m_isClose = false;
                s->BlockInput(false);
            }
        },
        nullptr);
}

void SceneTransition::OnActivateFastForwardCutscene(bool toActive) {
    if (GameObject* skip = m_fastForward.Get())
        skip->SetActive(toActive);
}

void SceneTransition::OnTeleport(Vec3 destination) {
    BlockInput(true);
    KillBars();
    SetBars(0);
    Ref<SceneTransition> self = this;
    TweenBars(Half(), TELEPORT_BAR_SECONDS, 0, false, nullptr, [self, destination] {
        // Raised while the bars are shut, so what listeners move is hidden.
        GameController::MaskTeleClosed(destination);
        if (SceneTransition* s = self.Get()) {
            s->TweenBars(0, TELEPORT_BAR_SECONDS, TELEPORT_HOLD_SECONDS, false, nullptr, [self] {
                if (SceneTransition* s2 = self.Get())
                    s2->BlockInput(false);
            });
        }
    });
}

void SceneTransition::OnStartSkipCutscene() {
    BlockInput(true);
    KillBars();
    SetBars(0);
    Ref<SceneTransition> self = this;
    // The bars stay closed until the cutscene's finish opens them.
    TweenBars(Half(), SKIP_BAR_SECONDS, 0, false, nullptr, [self] {
        // Input is freed while the bars are still shut; OnCutSceneFinish later opens them from
        // this height.
        GameController::MaskSkipCutsceneClosed();
        if (SceneTransition* s = self.Get())
            s->BlockInput(false);
    });
}

// Completes a masked close as the bar callbacks do in OnTransition; without it the caller's action
// would never run.
void SceneTransition::MaskVCloseComplete() {
    Finish(true);
}

void SceneTransition::MaskVOpenComplete() {
    Finish(false);
}

/*
 * Runs start-up behind a progress bar that moves on timers of its own while a routine starts the
 * services in separate steps. The two meet once the asset manager reports completion and the last
 * service is started: the routine then replaces the running tween with a short final one, whose
 * end opens the game scene. A failure event instead stops both the tween and the routine and shows
 * the reason.
 */
#include "core/LoadingScene.h"

#include <algorithm>

#include "core/CoreHooks.h"
#include "core/GameAssetManager.h"
#include "core/MainController.h"
#include "core/RemoteConfig.h"
#include "core/SystemController.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

void LoadingScene::Awake() {
    // The screen never sleeps and the frame rate follows the display, at most 60, without vertical sync:
    // the runner's frame limiter already keeps min(display, 60).
    MainController::LoadConfig();
    // Only a flag is set, so a completion that arrives while services are still starting is
    // remembered until IComplete reaches its waiting loop.
    Listen(GameAssetManager::completeEvent, [this] { m_resourceComplete = true; });
    Listen(GameAssetManager::failedEvent, [this](const std::string& why) {
        // The tween is not one of this component's coroutines, so it is stopped separately;
        // otherwise the bar would go on filling beside the error text.
        m_tweener.Kill();
        if (Text* t = m_errorText.Get()) {
            t->text = why + " Please reinstall the game.";
            t->gameObject().SetActive(true);
        }
        StopAllCoroutines();
    });
    SetProgress(0);
    // The bar reaches 0.85 in 3 seconds, then covers the last 0.15 in 15 seconds, about 0.01 a
    // second, so it still moves during a slow load.
    DoProgress(FIRST_PHASE_TARGET, FIRST_PHASE_TIME, [this] { DoProgress(1.f, SECOND_PHASE_TIME); });
    StartCoroutine(IComplete());
    TrackingHooks::LoadingStart();
}

void LoadingScene::VisitFields(FieldVisitor& v) {
    v.Field("m_process", m_process);
    v.Field("m_errorText", m_errorText);
}

float LoadingScene::Progress() const { return m_progress; }

void LoadingScene::SetProgress(float value) {
    m_progress = std::clamp(value, 0.f, 1.f);
    if (Image* bar = m_process.Get()) bar->fillAmount = m_progress;
}

void LoadingScene::DoProgress(float target, float time, std::function<void()> onComplete) {
    // Killing without completing: the abandoned phase never starts its follower.
    m_tweener.Kill();
    // The getter and setter hold a Ref instead of a bare pointer, so a tween that outlives this
    // object finds it empty and leaves the bar alone.
    Ref<LoadingScene> self(this);
    auto tween = Tweens::To([self] { return self ? self->m_progress : 0.f; },
                            [self](float v) {
                                if (self) self->SetProgress(v);
                            },
                            target, time)
                     .SetEase(Ease::Linear)
                     .SetTarget(gameObject().GetInstanceID());
    if (onComplete) tween.OnComplete(std::move(onComplete));
    m_tweener = tween;
}

Routine LoadingScene::IComplete() {
    co_await EndOfFrame();
    // One service start a frame, in this order.
    if (RemoteConfig::showAppOpen) {
        Log::Info("loading", "Service start: app-open advertisement (frame {0})", Time::frameCount());
        SystemController::InitAppOpen();
    }
    co_await EndOfFrame();
    Log::Info("loading", "Service start: bundles (frame {0})", Time::frameCount());
    SystemController::InitBundle();
    co_await EndOfFrame();
    Log::Info("loading", "Service start: analytics and remote configuration (frame {0})", Time::frameCount());
    SystemController::InitAnalytics();
    co_await EndOfFrame();
    Log::Info("loading", "Service start: attribution (frame {0})", Time::frameCount());
    SystemController::InitAttribution();
    co_await EndOfFrame();
    Log::Info("loading", "Service start: ad mediation (frame {0})", Time::frameCount());
    SystemController::InitAds();
    co_await EndOfFrame();
    while (!m_resourceComplete) co_await EndOfFrame();
    // The final tween starts from wherever the bar stands, and the scene opens from its
    // completion, so the bar is full before the view changes.
    DoProgress(1.f, FINISH_TIME, [] {
        TrackingHooks::LoadingEnd();
        if (GameAssetManager* api = GameAssetManager::api.Get()) api->ActiveScene();
    });
}

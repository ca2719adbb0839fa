/*
 * Runs the gameplay camera: a follow target chases the hero, the camera brain works out the view
 * from it, and the parallax layers are then placed for that view. Game events feed the rest:
 * zooms, offset zones, confiner borders, shakes, background swaps and weather. Zooms and camera
 * blends share one tween and both report the lens size to UpdateParallax, which keeps the
 * backgrounds fitted. Awake must record the base lens, offset and border before anything changes
 * them, as later returns go back to these.
 */
#include "level/STCameraMovement.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/ConfigLoader.h"
#include "core/ContinuousImpulse.h"
#include "core/MainModel.h"
#include "core/SoundManager.h"
#include "level/BackgroundParallax.h"
#include "level/CameraBorders.h"
#include "level/GameController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/Confiner2D.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/template/ComponentRegistry.h"
#include "platform/template/Templates.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using platform::Color;
using platform::GameObject;
using platform::Log;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;
namespace Math = platform::Math;

namespace {
// Sorting order of the background that fades out behind the new one.
constexpr int FADING_BACKGROUND_ORDER = -2;
// Passes of the catch-up after a theme swap; a layer without width could otherwise wrap for ever.
constexpr int MAX_CATCH_UP_PASSES = 10000;
constexpr const char* LOG_TAG = "camera";

// The hero controller's registered class name: the camera finds the hero by it without knowing the class.
constexpr const char* PLAYER_CONTROLLER_CLASS = "STPlayerController";

// Puts the standard finder back when the program's statics are reset, so a replacement assigned to
// findPlayer does not outlast the reset.
const bool kReset = [] {
    platform::Statics::Register(
        [] { STCameraMovement::findPlayer = &STCameraMovement::FindPlayerByController; });
    return true;
}();
} // namespace

std::function<GameObject*()> STCameraMovement::findPlayer = &STCameraMovement::FindPlayerByController;

GameObject* STCameraMovement::FindPlayerByController() {
    // Walks the scene's components and stops at the first whose registered type is, or derives
    // from, the controller class. Null means the hero is not there yet, and IFirstFrame asks again
    // on the next frame.
    for (platform::Component* c : platform::Scene::Get().FindObjectsOfType<platform::Component>()) {
        const platform::ComponentType* type = platform::ComponentRegistry::Of(*c);
        if (type && type->IsA(PLAYER_CONTROLLER_CLASS))
            return &c->gameObject();
    }
    return nullptr;
}

// --- Creation and the frame -------------------------------------------------------------------------

void STCameraMovement::Awake() {
    m_brain = GetComponent<platform::CameraBrain>();
    // The main camera counts as live until the brain reports another one; LateUpdate compares the
    // two to decide whether to refit the layers itself.
    m_virtualLiveCamera = m_camera;
    if (platform::VirtualCamera* vcam = m_camera.Get()) {
        m_baseSize = vcam->lensOrthographicSize;
        m_baseOffset = vcam->followOffset.xy();
        if (auto* confiner = vcam->GetComponent<platform::Confiner2D>()) {
            m_playerCameraConfiner = confiner;
            // The starting border is kept in one of two forms: the collider of a shape object, or
            // the plain shape held by the confiner. IDelayActiveConfiner returns to whichever was
            // found.
            if (GameObject* shape = CameraBorders::ShapeObjectOf(*confiner))
                m_baseBorder = shape->GetComponent<platform::Collider2D>();
            else
                m_baseBox = confiner->Shape();
        }
    } else {
        Log::Warn(LOG_TAG, "the gameplay camera on '{0}' has no main virtual camera", gameObject().name());
    }
    // Zoom ratios multiply the scaled size, while backgrounds are fitted against the unscaled one.
    // With a base size of 5 and a scale of 1.2 the start size is 6; a zoom of 2 gives a lens of 12
    // and a background ratio of 12 / 5 = 2.4.
    m_startSize = m_baseSize * m_scale;
    m_targetSize = m_startSize;
    m_currentParallaxSize = m_baseSize;
    if (GameObject* background = m_background.Get())
        for (BackgroundParallax* layer : background->GetComponentsInChildren<BackgroundParallax>(true))
            m_parallaxes.emplace_back(layer);
    if (platform::CameraBrain* brain = m_brain.Get())
        m_brainSubscription = brain->onCameraActivated.Add(
            [this](Ref<platform::VirtualCamera> to, Ref<platform::VirtualCamera> from) {
                OnVirtualCameraActive(to, from);
            });

    using GC = GameController;
    Listen(GC::finishEvent, [this](Vec2 start, Vec2 finish) { OnFinish(start, finish); });
    Listen(GC::updateRevivalCameraEvent, [this](Vec3 target) { OnUpdateTarget(target); });
    Listen(GC::zoomCameraEvent, [this](float ratio, float time) { OnZoom(ratio, time); });
    Listen(GC::shakeCameraEvent, [this] { OnShake(); });
    Listen(GC::shakeCameraWeakEvent, [this] { OnShakeWeak(); });
    Listen(GC::shakeCameraLoopEvent, [this](float time) { OnShakeLoop(time); });
    Listen(GC::vibrateCustomEvent,
           [this](Vec3 vibration, float duration) { OnVibrateCustom(vibration, duration); });
    Listen(GC::updateTargetYCameraEvent, [this](float y) { OnUpdateTargetY(y); });
    Listen(GC::loadSavePointEvent, [this](std::optional<Vec2> point) { OnLoadSavePoint(point); });
    Listen(GC::vibrateCameraEvent, [this](float force) { OnVibrate(force); });
    Listen(GC::vibrateCameraYEvent, [this] { OnVibrateY(); });
    Listen(GC::updateWeatherEvent,
           [this](Weather weather, bool active) { OnUpdateWeather(weather, active); });
    Listen(GC::updateBlendTimeEvent, [this](float time) { OnUpdateBlendTime(time); });
    Listen(GC::changeBackgroundEvent,
           [this](Season season, float fade) { OnChangeBackground(season, fade); });
    Listen(GC::maskTeleClosedEvent, [this](Vec3 destination) { OnMaskTeleClosed(destination); });
    Listen(GC::changeCameraOffsetEvent,
           [this](const Ref<platform::Component>& zone, bool change) { OnChangeOffSet(zone, change); });
}

void STCameraMovement::Start() {
    StartCoroutine(IFirstFrame());
}

platform::Routine STCameraMovement::IFirstFrame() {
    m_realCamera = GetComponent<platform::Camera>();
    m_cameraTransform = &transform();
    const Vec3 camera = CameraPosition();
    for (auto& layer : m_parallaxes)
        if (layer)
            layer->Init(camera.xy());
    // Brings the lens from its authored size to the scaled start size at once. It comes after the
    // layers' Init because it also refits them.
    OnZoom(1, 0);
    // The search runs before the first wait, so a hero already in the scene is found without
    // losing a frame. Until one is found, LateUpdate leaves the follow target alone.
    while (!m_player) {
        if (GameObject* hero = findPlayer ? findPlayer() : nullptr) {
            m_player = hero;
            break;
        }
        co_await platform::NextFrame();
    }
    const Vec3 hero = m_player->transform().position();
    // The target starts exactly on the hero; without this the camera would glide over from
    // wherever the level placed it.
    m_targetY = hero.y;
    if (GameObject* target = m_cameraFollowTarget.Get())
        target->transform().SetPosition(hero);
    // Impulses always run on real time here: shakes go on through hit-stop and slow motion.
}

void STCameraMovement::LateUpdate(float dt) {
    // The order of this method matters: the target moves, the brain turns it into a view, and only
    // then are size and position read for the layers. Running the layers earlier would show them
    // one frame behind the camera.
    if (m_player)
        UpdateCameraFollowTargetPosition(dt);
    // The view of this frame, so the layers sit where the camera is drawn (the brain evaluates once a frame).
    if (platform::CameraBrain* brain = m_brain.Get(); brain && brain->isActiveAndEnabled())
        brain->EvaluateFrame();

    platform::Camera* camera = m_realCamera.Get();
    if (!camera)
        return;
    const float size = camera->orthographicSize;
    // Half the visible width is the half height times the screen's aspect: a size of 5 on 1920 by
    // 1080 gives about 8.89. The lower bound of 1 avoids dividing by a zero height.
    const float halfWidth =
        size * float(platform::Device::ScreenWidth()) / float(std::max(platform::Device::ScreenHeight(), 1));
    const Vec3 position = CameraPosition();
    RunLayers(m_parallaxes, size, halfWidth, position);
    // During a theme swap the outgoing background keeps moving with the camera, or it would stand
    // still behind the new one as it fades in.
    if (m_fakeBackground)
        RunLayers(m_fakeParallaxes, size, halfWidth, position);
    // The lens of another live camera is not driven by OnZoom, so the layers are refitted each
    // frame from the size actually drawn.
    if (m_virtualLiveCamera.Get() != m_camera.Get())
        UpdateParallax(size);
}

void STCameraMovement::RunLayers(const std::vector<Ref<BackgroundParallax>>& layers, float size,
                                 float halfWidth, Vec3 camera) {
    for (const auto& layer : layers)
        if (BackgroundParallax* l = layer.Get())
            l->Execute(size, halfWidth, camera);
}

Vec3 STCameraMovement::CameraPosition() const {
    platform::Transform* t = m_cameraTransform.Get();
    // Falls back to this object's own transform until IFirstFrame has filled the reference.
    return t ? t->position() : transform().position();
}

void STCameraMovement::UpdateCameraFollowTargetPosition(float dt) {
    GameObject* target = m_cameraFollowTarget.Get();
    if (!target)
        return;
    const Vec3 hero = m_player->transform().position();
    // The height follows a falling hero at once but a rising one only after a big enough climb, so
    // small jumps do not rock the view. With a limit of 3 and a height of 0, a hero at 2 leaves it
    // at 0, at 3 moves it to 3, and at -1 moves it to -1.
    if (hero.y < m_targetY || hero.y - m_targetY >= m_maxForceUpdateY)
        m_targetY = hero.y;
    const platform::VirtualCamera* vcam = m_camera.Get();
    const float lens = vcam ? vcam->lensOrthographicSize : m_baseSize;
    // A zoomed-out camera follows more slowly.
    const float smoothTime = (m_baseSize > 0 ? lens / m_baseSize : 1) * m_smoothTime;
    // The velocity is a member because the damping needs its value from the previous frame to keep
    // the motion smooth.
    const Vec3 next = Math::SmoothDamp(target->transform().position(), Vec3{hero.x, m_targetY, 0}, velocity,
                                       smoothTime, Math::INFINITY_F, dt);
    target->transform().SetPosition(next);
}

void STCameraMovement::OnDestroy(platform::DestroyReason) {
    // The subscription and the tweens below hold callbacks that use this object, so they must end
    // with it. The two sound loops were started through SoundManager and are removed here
    // explicitly.
    m_brainSubscription.Disconnect();
    if (GameObject* rain = m_soundRain.Get())
        platform::Destroy(rain);
    if (GameObject* wind = m_soundWind.Get())
        platform::Destroy(wind);
    m_tweener.Kill();
    m_fadeTween.Kill();
    m_changeOffsetTweener.Kill();
    // Impulses belong to a shared manager, not to this camera; clearing them keeps a shake from
    // running on after the camera is gone.
    platform::ImpulseManager::ClearAll();
}

// --- Zoom and live cameras --------------------------------------------------------------------------

void STCameraMovement::OnZoom(float ratio, float time) {
    m_zoomed = !Math::Approximately(ratio, 1);
    // A zoom replaces any running zoom or blend refit, as both use this tween and would otherwise
    // write different sizes.
    m_tweener.Kill();
    // Stored even when there is no camera or the zoom is later interrupted: it is the size that a
    // blend back to the main camera restores.
    m_targetSize = m_startSize * ratio;
    platform::VirtualCamera* vcam = m_camera.Get();
    if (!vcam)
        return;
    // A zero time applies the lens and refits the layers within this call, without a tween.
    if (Math::Approximately(time, 0)) {
        vcam->lensOrthographicSize = m_targetSize;
        UpdateParallax(m_targetSize);
        return;
    }
    // The callbacks hold a checked reference, because the virtual camera may be destroyed while
    // the tween is still running.
    Ref<platform::VirtualCamera> lens = m_camera;
    m_tweener = platform::Tweens::To([lens] { return lens ? lens->lensOrthographicSize : 0.f; },
                                     [this, lens](float size) {
                                         if (!lens)
                                             return;
                                         lens->lensOrthographicSize = size;
                                         UpdateParallax(size);
                                     },
                                     m_targetSize, time)
                    .SetEase(platform::Ease::Linear)
                    .SetTarget(GetInstanceID());
}

void STCameraMovement::OnVirtualCameraActive(const Ref<platform::VirtualCamera>& to,
                                             const Ref<platform::VirtualCamera>&) {
    platform::CameraBrain* brain = m_brain.Get();
    // With no incoming camera the last known live one is used; when there is neither, nothing can
    // be fitted.
    if (!brain || (!to && !m_virtualLiveCamera))
        return;
    // The first notification is the main camera going live at start.
    if (!m_firstTime) {
        m_firstTime = true;
        return;
    }
    if (to)
        m_virtualLiveCamera = to;
    // A zoom cut short here leaves the main lens part way, but m_targetSize still holds its goal
    // for the blend back.
    m_tweener.Kill();
    platform::VirtualCamera* live = m_virtualLiveCamera.Get();
    if (!live)
        return;
    // Starts from the size the layers have now, not from the old camera's lens, so a blend that
    // interrupts another does not make them jump.
    const float start = m_currentParallaxSize;
    const float target = live->lensOrthographicSize;
    const bool backToMain = live == m_camera.Get();
    // Without a blend the new size applies at once. Cutting back to the main camera also sets the
    // default blend time to 1, replacing a value given through OnUpdateBlendTime.
    if (!brain->IsBlending()) {
        if (backToMain)
            brain->SetDefaultBlendTime(1);
        UpdateParallax(target);
        return;
    }
    // Lasts as long as the brain's own blend and runs linearly, so the backgrounds reach the new
    // fit when the view reaches the new lens.
    m_tweener = platform::Tweens::Virtual(start, target, brain->ActiveBlendDuration(),
                                          [this](float size) { UpdateParallax(size); })
                    .SetEase(platform::Ease::Linear)
                    .SetTarget(GetInstanceID());
    // Only the main camera is zoomed by this class, so only a return to it restores a zoom. With a
    // start size of 6, a wanted size of 9 and a blend ending on 7, OnZoom receives 9 / 6 = 1.5 and
    // works back to 9.
    if (backToMain)
        m_tweener.OnComplete([this, target] {
            // The zoom last asked for comes back, whichever way it went; the lens the blend ended on is not
            // kept.
            if (!Math::Approximately(m_targetSize, target))
                OnZoom(m_startSize > 0 ? m_targetSize / m_startSize : 1, RESTORE_ZOOM_TIME);
        });
}

void STCameraMovement::OnUpdateBlendTime(float time) {
    if (platform::CameraBrain* brain = m_brain.Get())
        brain->SetDefaultBlendTime(time);
}

// --- Offsets, target height, borders, revival ------------------------------------------------------------

void STCameraMovement::OnUpdateTargetY(float y) {
    // The value lasts only while the hero is not below it and less than m_maxForceUpdateY above
    // it; otherwise the next follow step takes the hero's height again.
    m_targetY = y;
}

void STCameraMovement::TweenOffsetTo(Vec2 offset) {
    // One offset tween at a time: a new goal takes over from wherever the previous tween had
    // brought the offset.
    m_changeOffsetTweener.Kill();
    Ref<platform::VirtualCamera> vcam = m_camera;
    if (!vcam)
        return;
    m_changeOffsetTweener = platform::Tweens::To([vcam] { return vcam ? vcam->followOffset.xy() : Vec2{}; },
                                                 [vcam](Vec2 v) {
                                                     if (vcam)
                                                         vcam->followOffset = {v.x, v.y, -10};
                                                 },
                                                 offset, OFFSET_TWEEN_TIME)
                                .SetTarget(GetInstanceID());
}

void STCameraMovement::OnChangeOffSet(const Ref<platform::Component>& zone, bool change) {
    // Zones apply in the order of entry, and each is queued once. Entering A and then B keeps A's
    // offset; leaving A switches to B, and leaving B as well returns to the base offset.
    auto it = std::find(m_offsetQueue.begin(), m_offsetQueue.end(), zone);
    if (change && it == m_offsetQueue.end() && zone)
        m_offsetQueue.push_back(zone);
    else if (!change && it != m_offsetQueue.end())
        m_offsetQueue.erase(it);
    // Zones destroyed while the hero was inside leave the queue.
    std::erase_if(m_offsetQueue, [](const Ref<platform::Component>& z) { return !z; });

    if (m_offsetQueue.empty()) {
        m_currentOffsetChanger = nullptr;
        TweenOffsetTo(m_baseOffset);
        return;
    }
    // When the front zone has not changed, its tween is left alone; restarting it at each enter or
    // leave would slow the move down.
    if (m_currentOffsetChanger == m_offsetQueue.front() && m_currentOffsetChanger)
        return;
    m_currentOffsetChanger = m_offsetQueue.front();
    TweenOffsetTo(CameraBorders::ZoneOffsetOf(*m_currentOffsetChanger));
}

GameObject* STCameraMovement::BorderObjectInUse() const {
    platform::Confiner2D* confiner = m_playerCameraConfiner.Get();
    return confiner ? CameraBorders::ShapeObjectOf(*confiner) : nullptr;
}

void STCameraMovement::UpdateBorder(Vec3 destination) {
    if (m_borders.empty())
        return;
    // The base border is the answer when no box holds the destination. Where boxes overlap, the
    // first in the list wins, so their order matters.
    Ref<platform::Collider2D> target = m_baseBorder;
    for (const auto& border : m_borders) {
        platform::Collider2D* b = border.Get();
        if (!b)
            continue;
        std::optional<platform::Rect> box = CameraBorders::BoxOf(*b);
        if (box && box->Contains(destination.xy())) {
            target = border;
            break;
        }
    }
    GameObject* targetObject = target ? &target->gameObject() : nullptr;
    // Compared by object, so moving within the same border does not switch the confiner off and
    // on. A base kept as a plain box has no object and compares as null on both sides.
    if (targetObject != BorderObjectInUse())
        StartCoroutine(IDelayActiveConfiner(target));
}

void STCameraMovement::SetBorders(platform::Collider2D* baseBorder,
                                  std::vector<Ref<platform::Collider2D>> borders) {
    m_borders = std::move(borders);
    // Without a new base the old one stays, although the list of borders has already been
    // replaced.
    if (!baseBorder)
        return;
    m_baseBorder = baseBorder;
    // The base has one form at a time; a box left from Awake would otherwise be a second candidate
    // beside the collider.
    m_baseBox.reset();
    if (platform::Confiner2D* confiner = m_playerCameraConfiner.Get()) {
        confiner->SetShapeObject(&baseBorder->gameObject());
        confiner->SetEnabled(true);
    }
}

platform::Routine STCameraMovement::IDelayActiveConfiner(Ref<platform::Collider2D> targetBorder) {
    co_await platform::Frames(3);
    // Fetched again after each wait, because the confiner may have been destroyed in the meantime.
    platform::Confiner2D* confiner = m_playerCameraConfiner.Get();
    if (!confiner)
        co_return;
    // The confiner is off while its shape changes and for one frame more, so the camera can move
    // to the new area without being held by the old border.
    confiner->SetEnabled(false);
    // A border destroyed during the wait counts as none: the starting box is used if there is one,
    // otherwise the shape is cleared.
    if (platform::Collider2D* border = targetBorder.Get())
        confiner->SetShapeObject(&border->gameObject());
    else if (m_baseBox)
        confiner->SetShape(*m_baseBox);
    else
        confiner->SetShapeObject(nullptr);
    co_await platform::Frames(1);
    // A confiner left without a shape stays disabled.
    if ((confiner = m_playerCameraConfiner.Get()) && confiner->Shape())
        confiner->SetEnabled(true);
}

void STCameraMovement::OnMaskTeleClosed(Vec3 destination) {
    UpdateBorder(destination);
}

void STCameraMovement::OnUpdateTarget(Vec3 targetPos) {
    // The height changes immediately, while the border and the heart wait for the delay in
    // DelayRevive.
    m_targetY = targetPos.y;
    StartCoroutine(DelayRevive());
}

platform::Routine STCameraMovement::DelayRevive() {
    co_await platform::Seconds(REVIVE_DELAY);
    // The save point is read after the delay, so the border chosen is the one around the point
    // valid at that time. Without a save point the border stays, but BuffHeart is still called.
    if (const GameInfo* info = MainModel::gameInfo.get(); info && info->savePoint)
        UpdateBorder({info->savePoint->x, info->savePoint->y, 0});
    GameController::BuffHeart();
}

// --- Shakes ---------------------------------------------------------------------------------------

void STCameraMovement::Shake(float duration, platform::ImpulseShape shape, float force) {
    platform::ImpulseSource* shaker = m_shaker.Get();
    if (!shaker)
        return;
    // All presets write to the same source, so each must set both duration and shape; a value left
    // out would be the one from the previous shake.
    shaker->impulseDuration = duration;
    shaker->shape = shape;
    shaker->GenerateImpulse(force);
}

void STCameraMovement::OnShake() {
    Shake(0.2f, platform::ImpulseShape::Explosion, 1);
}
void STCameraMovement::OnShakeWeak() {
    Shake(0.2f, platform::ImpulseShape::Explosion, 0.3f);
}
void STCameraMovement::OnVibrate(float force) {
    Shake(0.1f, platform::ImpulseShape::Rumble, force);
}
void STCameraMovement::OnVibrateY() {
    Shake(0.5f, platform::ImpulseShape::Explosion, 0.5f);
}

void STCameraMovement::OnShakeLoop(float time) {
    if (ContinuousImpulse* loop = m_shakerLoop.Get())
        loop->Active(true, time);
}

void STCameraMovement::OnVibrateCustom(Vec3 vibration, float duration) {
    platform::ImpulseSource* shaker = m_shaker.Get();
    if (!shaker)
        return;
    // The shape stays that of the shake before.
    shaker->impulseDuration = duration;
    // The vector carries direction and strength together, which is why no separate force is passed
    // as in Shake.
    shaker->GenerateImpulseWithVelocity(vibration);
}

void STCameraMovement::OnLoadSavePoint(std::optional<Vec2>) {
    // Ends shakes that are still running, so they do not carry on at the save point; the point
    // itself is not needed here.
    platform::ImpulseManager::ClearAll();
}

// --- Background: refit, theme swap, weather ---------------------------------------------------------------

void STCameraMovement::UpdateParallax(float size) {
    platform::Confiner2D* confiner = m_playerCameraConfiner.Get();
    // The confiner's cached result depends on the lens size, so it is dropped whenever that size
    // changes.
    if (confiner)
        confiner->InvalidateCache();
    // Kept for two later readers: the next camera blend starts from it, and a swapped-in
    // background is fitted to it.
    m_currentParallaxSize = size;
    // A base size of 5 and a lens of 7.5 give 1.5. Only layers marked fitHeight follow the ratio.
    const float ratio = m_baseSize > 0 ? size / m_baseSize : 1;
    auto fit = [ratio](const std::vector<Ref<BackgroundParallax>>& layers) {
        for (const auto& layer : layers)
            if (BackgroundParallax* l = layer.Get(); l && l->fitHeight)
                l->UpdateFit(ratio);
    };
    fit(m_parallaxes);
    if (m_fakeBackground)
        fit(m_fakeParallaxes);
    if (confiner)
        confiner->InvalidateCache();
}

void STCameraMovement::OnChangeBackground(Season targetSeason, float fadeTime) {
    const ConfigLoader* config = ConfigLoader::Instance();
    const platform::AssetRef* address = config ? config->config.GetBackground(targetSeason) : nullptr;
    // The template is looked up before anything is touched, so a missing one leaves the scene as
    // it was.
    GameObject* source = address && !address->empty() ? platform::Templates::Get(address->address) : nullptr;
    if (!source) {
        // Without a template for the season the current background simply stays.
        Log::Warn(LOG_TAG, "no background template for season {0}; the current background stays",
                  platform::EnumTraits<Season>::Info().NameOf(int(targetSeason)));
        return;
    }

    // A swap that begins during another drops the background still fading, so no more than two
    // exist at once.
    if (GameObject* fading = m_fakeBackground.Get())
        platform::Destroy(fading);
    // The current background and its layers change hands before the members are overwritten;
    // LateUpdate and UpdateParallax go on serving them under the second name.
    m_fakeBackground = m_background;
    m_fakeParallaxes = m_parallaxes;
    GameObject* old = m_background.Get();
    if (old) {
        platform::SortingGroup* group = old->GetComponent<platform::SortingGroup>();
        if (!group)
            group = old->AddComponent<platform::SortingGroup>();
        // The group orders the old background as one unit, so all its sprites go behind the new
        // one without changing their own orders.
        group->sortingOrder = FADING_BACKGROUND_ORDER;
    }

    platform::InstantiateOptions options;
    options.parent = old ? old->parent() : nullptr;
    GameObject* fresh = platform::Instantiate(*source, options);
    if (!fresh)
        return;
    if (old)
        fresh->transform().SetPosition(old->transform().position());
    m_background = fresh;
    m_parallaxes.clear();
    for (BackgroundParallax* layer : fresh->GetComponentsInChildren<BackgroundParallax>(true))
        m_parallaxes.emplace_back(layer);

    const Vec3 camera = CameraPosition();
    const float fitRatio = m_baseSize > 0 ? m_currentParallaxSize / m_baseSize : 1;
    for (auto& layer : m_parallaxes) {
        // Each new layer is anchored at the camera and made transparent before it is first drawn,
        // then fitted to the size in use, as a zoom may be active during the swap.
        layer->Init(camera.xy());
        layer->SetAlpha(0);
        if (layer->fitHeight)
            layer->UpdateFit(fitRatio);
    }

    // Catch up with the camera at once, however far it is from the template's origin.
    if (platform::Camera* real = m_realCamera.Get()) {
        const float size = real->orthographicSize;
        const float halfWidth = size * float(platform::Device::ScreenWidth()) /
                                float(std::max(platform::Device::ScreenHeight(), 1));
        for (int pass = 0;; ++pass) {
            bool wrapped = false;
            for (auto& layer : m_parallaxes)
                wrapped = layer->Execute(size, halfWidth, camera) || wrapped;
            // A full pass in which no layer wrapped means all of them have reached the camera.
            if (!wrapped)
                break;
            if (pass == MAX_CATCH_UP_PASSES) {
                Log::Warn(LOG_TAG, "background '{0}' did not catch up with the camera", fresh->name());
                break;
            }
        }
    }

    // The previous fade must stop first: it writes the same colour member, and its completion
    // would destroy the background that has just become the fading one.
    m_fadeTween.Kill();
    // White with zero alpha, rising to full alpha: only the opacity changes over the fade.
    m_fadeColor = {1, 1, 1, 0};
    m_fadeTween = platform::Tweens::To([this] { return m_fadeColor; },
                                       [this](Color c) {
                                           m_fadeColor = c;
                                           for (auto& layer : m_parallaxes)
                                               if (layer)
                                                   layer->SetColor(c);
                                       },
                                       Color{1, 1, 1, 1}, fadeTime)
                      .OnComplete([this] {
                          // The old background stays in place until the new one is opaque, so no
                          // gap shows between them.
                          if (GameObject* fading = m_fakeBackground.Get())
                              platform::Destroy(fading);
                          m_fakeBackground = nullptr;
                          m_fakeParallaxes.clear();
                      })
                      .SetTarget(GetInstanceID());
}

void STCameraMovement::OnUpdateWeather(Weather weather, bool active) {
    // Clears the reference as well, so the next activation sees no running loop and can start one.
    auto stop = [](Ref<GameObject>& loop) {
        if (GameObject* g = loop.Get())
            platform::Destroy(g);
        loop = nullptr;
    };
    auto toggle = [&](Ref<GameObject>& loop, const platform::AudioClipPtr& clip) {
        // Repeated events are harmless to the sound: switching on a running loop or off a silent
        // one does nothing, so two loops of one kind never overlap.
        if (!loop && active) {
            loop = SoundManager::PlaySound(clip, true, false, false);
        } else if (loop && !active) {
            stop(loop);
        }
    };
    switch (weather) {
    // No weather stops both loops whatever the flag says; the other cases touch only their own
    // loop, so rain and wind can sound together.
    case Weather::None:
        stop(m_soundRain);
        stop(m_soundWind);
        break;
    case Weather::Windy:
        toggle(m_soundWind, m_audioWind);
        break;
    case Weather::Rain:
        toggle(m_soundRain, m_audioRain);
        break;
    }

    // This combination is the one OnFinish sends: the sounds stop, but the background keeps its
    // present tint.
    if (!active && weather == Weather::None)
        return;
    const Color tint = active ? WEATHER_TINT : Color::White();
    GameObject* background = m_background.Get();
    if (!background)
        return;
    // Layers tint over their sprites' own colours; sprites outside any layer take the tint itself.
    for (BackgroundParallax* layer : background->GetComponentsInChildren<BackgroundParallax>(true))
        layer->SetColor(tint);
    for (platform::SpriteRenderer* sprite :
         background->GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (!sprite->GetComponentInParent<BackgroundParallax>())
            sprite->color = tint;
}

void STCameraMovement::OnFinish(Vec2, Vec2) {
    // The finish positions are not used; reaching the finish only silences the weather.
    OnUpdateWeather(Weather::None, false);
}

void STCameraMovement::VisitFields(platform::FieldVisitor& v) {
    // Only what level data sets is listed. The hero, the brain, the real camera and the base
    // values are missing on purpose from the data, as Awake and IFirstFrame find them at run time.
    Component::VisitFields(v);
    v.Field("m_scale", m_scale);
    v.Field("m_smoothTime", m_smoothTime);
    v.Field("m_maxForceUpdateY", m_maxForceUpdateY);
    v.Field("m_cameraFollowTarget", m_cameraFollowTarget);
    v.Field("m_background", m_background);
    v.Field("m_camera", m_camera);
    v.Field("m_shaker", m_shaker);
    v.Field("m_shakerLoop", m_shakerLoop);
    v.Field("m_borders", m_borders);
    platform::VisitClipField(v, "m_audioRain", m_audioRain);
    platform::VisitClipField(v, "m_audioWind", m_audioWind);
}

#pragma once
// The gameplay camera: the component on the level view's main camera (with its Camera, CameraBrain and
// ImpulseListener). It moves a follow target after the hero with damping and a vertical dead band, lets the
// main follow virtual camera frame that target inside its confiner, and serves the camera requests of the
// level hub: zoom and offset zones, shakes, blend times, the revival and teleport moves with their confiner
// borders, and the end of the level. It also runs the background: the parallax layers after each frame, the
// theme swap by season with a cross-fade, and the weather's loops and tint.
//
// Rules kept:
// - The camera holds its height while the hero jumps less than m_maxForceUpdateY above the last ground
//   height and follows at once when the hero drops below it.
// - Shakes run on real time, so they end on time through hit-stop and pause.
// - Of several offset zones the hero is inside, the one entered first applies until it is left.
// - After a blend back to the gameplay camera, a zoom that the blend interrupted is restored to the zoom
//   last asked for, never to the lens the blend ended on.
#include <functional>
#include <vector>

#include "core/GameEnums.h"
#include "level/LevelEnums.h"
#include "platform/audio/AudioClip.h"
#include "platform/camera/ImpulseManager.h"
#include "platform/event/Event.h"
#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class Camera;
class CameraBrain;
class Collider2D;
class Confiner2D;
class ImpulseSource;
class Transform;
class VirtualCamera;
} // namespace platform
class BackgroundParallax;
class ContinuousImpulse;

class STCameraMovement : public platform::Component {
public:
    // Tint of the background while a weather zone is active.
    static constexpr platform::Color WEATHER_TINT{0.75f, 0.75f, 0.75f, 1};
    // Seconds the follow offset takes to reach a zone's offset or the base one.
    static constexpr float OFFSET_TWEEN_TIME = 2;
    // Seconds of the zoom that restores the zoom a blend interrupted.
    static constexpr float RESTORE_ZOOM_TIME = 0.25f;
    // Seconds (scaled) between the revival request and the heart effect.
    static constexpr float REVIVE_DELAY = 0.5f;

    // Designer fields.
    float m_scale = 1;           // lens-size factor of the level's resting zoom
    float m_smoothTime = 0.2f;   // base damping time of the follow, seconds
    float m_maxForceUpdateY = 4; // height above the vertical target at which the target jumps to the hero
    platform::Ref<platform::GameObject> m_cameraFollowTarget;
    platform::Ref<platform::GameObject> m_background;
    platform::Ref<platform::VirtualCamera> m_camera;
    platform::Ref<platform::ImpulseSource> m_shaker;
    platform::Ref<ContinuousImpulse> m_shakerLoop;
    std::vector<platform::Ref<platform::Collider2D>> m_borders; // extra confiner shapes, one per area
    platform::AudioClipPtr m_audioRain;
    platform::AudioClipPtr m_audioWind;

    // Finds the hero's scene object; the default looks for the hero controller by its registered class name.
    // Tests and tools may replace it (reset to the default between tests).
    static std::function<platform::GameObject*()> findPlayer;
    static platform::GameObject* FindPlayerByController();

    // Hub handlers.
    void OnFinish(platform::Vec2 startFinishPoint, platform::Vec2 finishPoint);
    void OnUpdateTarget(platform::Vec3 targetPos);
    void OnZoom(float ratio, float time);
    void OnShake();
    void OnShakeWeak();
    void OnShakeLoop(float time);
    void OnVibrateCustom(platform::Vec3 vibration, float duration);
    void OnUpdateTargetY(float y);
    void OnLoadSavePoint(std::optional<platform::Vec2> savePoint);
    void OnVibrate(float force);
    void OnVibrateY();
    void OnUpdateWeather(Weather weather, bool active);
    void OnUpdateBlendTime(float time);
    void OnChangeBackground(Season targetSeason, float fadeTime);
    void OnMaskTeleClosed(platform::Vec3 destination);
    void OnChangeOffSet(const platform::Ref<platform::Component>& zone, bool change);
    // The brain's notification that a virtual camera went live.
    void OnVirtualCameraActive(const platform::Ref<platform::VirtualCamera>& to,
                               const platform::Ref<platform::VirtualCamera>& from);

    // Refits the layers to a lens size.
    void UpdateParallax(float size);
    // The confiner takes the extra border that contains `destination`, or the base border.
    void UpdateBorder(platform::Vec3 destination);
    // The borders of the level now loaded (the rig's own border is a stand-in until then): the confiner takes
    // the base border at once; the extra ones serve revivals and teleports.
    void SetBorders(platform::Collider2D* baseBorder,
                    std::vector<platform::Ref<platform::Collider2D>> borders);

    // State the tests and the state summary read.
    float targetY() const { return m_targetY; }
    float targetSize() const { return m_targetSize; }
    float startSize() const { return m_startSize; }
    float currentParallaxSize() const { return m_currentParallaxSize; }
    bool zoomed() const { return m_zoomed; }
    platform::GameObject* player() const { return m_player.Get(); }
    platform::GameObject* fakeBackground() const { return m_fakeBackground.Get(); }
    platform::GameObject* soundRain() const { return m_soundRain.Get(); }
    platform::GameObject* soundWind() const { return m_soundWind.Get(); }
    const platform::Ref<platform::Component>& currentOffsetChanger() const { return m_currentOffsetChanger; }
    const std::vector<platform::Ref<BackgroundParallax>>& parallaxes() const { return m_parallaxes; }

    void Awake() override;
    void Start() override;
    void LateUpdate(float dt) override;
    void OnDestroy(platform::DestroyReason reason) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void UpdateCameraFollowTargetPosition(float dt);
    void Shake(float duration, platform::ImpulseShape shape, float force);
    void RunLayers(const std::vector<platform::Ref<BackgroundParallax>>& layers, float size, float halfWidth,
                   platform::Vec3 camera);
    void TweenOffsetTo(platform::Vec2 offset);
    platform::Vec3 CameraPosition() const;
    platform::GameObject* BorderObjectInUse() const;
    platform::Routine IFirstFrame();
    platform::Routine DelayRevive();
    platform::Routine IDelayActiveConfiner(platform::Ref<platform::Collider2D> targetBorder);

    platform::Ref<platform::GameObject> m_player;
    std::vector<platform::Ref<BackgroundParallax>> m_parallaxes;
    std::vector<platform::Ref<BackgroundParallax>> m_fakeParallaxes;
    platform::Vec3 velocity;
    float m_baseSize = 5;
    float m_startSize = 5;
    float m_targetSize = 5;
    float m_targetY = 0;
    float m_currentParallaxSize = 5;
    platform::Ref<platform::CameraBrain> m_brain;
    platform::Ref<platform::VirtualCamera> m_virtualLiveCamera;
    platform::Ref<platform::GameObject> m_soundRain;
    platform::Ref<platform::GameObject> m_soundWind;
    platform::TweenHandle m_tweener;
    platform::TweenHandle m_fadeTween;
    platform::Ref<platform::Camera> m_realCamera;
    platform::Ref<platform::Transform> m_cameraTransform;
    platform::Ref<platform::GameObject> m_fakeBackground;
    platform::Ref<platform::Confiner2D> m_playerCameraConfiner;
    platform::Ref<platform::Collider2D> m_baseBorder;
    std::optional<platform::Rect> m_baseBox; // the confiner's fixed box when it has no border object
    bool m_zoomed = false;
    std::vector<platform::Ref<platform::Component>> m_offsetQueue;
    platform::TweenHandle m_changeOffsetTweener;
    platform::Vec2 m_baseOffset;
    platform::Ref<platform::Component> m_currentOffsetChanger;
    bool m_firstTime = false;
    platform::Color m_fadeColor;
    platform::Subscription m_brainSubscription;
};

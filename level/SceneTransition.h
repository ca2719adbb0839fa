#pragma once
// The overlay in front of everything: a top and a bottom black bar whose heights are animated, a full-screen
// input blocker, and the host of the cutscene's hold-to-skip button. The bars cover and uncover the screen
// when the view changes, make the letterbox of cutscenes (120 units), the full cover at a cutscene's start
// or end, and the covers of a teleport and of a cutscene skip. With the remote switch for the newer mask on,
// view changes play the V-shaped mask instead.
#include <functional>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/template/FieldVisitor.h"
#include "platform/tween/TweenHandle.h"

namespace platform {
class RectTransform;
}
class MaskVController;

class SceneTransition : public platform::Component {
public:
    using Action = std::function<void()>;

    // Height of each bar in a cutscene's letterbox, reference units.
    static constexpr float LETTERBOX_HEIGHT = 120;

    platform::Ref<platform::GameObject> m_blockInput;
    platform::Ref<platform::RectTransform> m_top;
    platform::Ref<platform::RectTransform> m_bot;
    // Half its height is the height of a bar that covers half the screen.
    platform::Ref<platform::RectTransform> m_canvas;
    platform::Ref<MaskVController> m_maskV;
    platform::Ref<platform::GameObject> m_fastForward;

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // isOpen true uncovers, false covers; `action` runs once the screen is in that state.
    void OnTransition(bool isOpen, Action action);
    void OnCutSceneTransition(bool isFull, float duration, bool finish);
    void OnCutSceneFinish();
    void OnActivateFastForwardCutscene(bool toActive);
    void OnTeleport(platform::Vec3 destination);
    void OnStartSkipCutscene();
    // The V-mask's animations ended.
    void MaskVCloseComplete();
    void MaskVOpenComplete();

    bool isClose() const { return m_isClose; }
    float barHeight() const;
    bool blocksInput() const;

private:
    float Half() const;
    void SetBars(float height);
    void KillBars();
    // Both bars to `height`; `onTop` / `onBot` run when that bar arrives. Linear unless told otherwise.
    void TweenBars(float height, float duration, float delay, bool botDefaultEase, Action onTop,
                   Action onBot);
    void BlockInput(bool on);
    void Finish(bool closed);
    platform::Routine IShowLoading();
    platform::Routine IDelayCall(float delay, Action action);

    bool m_isClose = true;
    Action m_action;
    platform::TweenHandle m_topTween;
    platform::TweenHandle m_botTween;
};

/*
 * Requests from MainController queue up in m_toShowModes, and OnActive starts the front one when
 * nothing is playing. Introduce runs the flight as tweens and ends in its done function, which
 * announces the same mode with show = false. That announcement comes back to OnActive, which
 * removes the mode and then either starts the next one or hides the panel.
 */
#include "meta/ModeIntroduction.h"

#include <algorithm>

#include "core/ConfigLoader.h"
#include "core/MainController.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

void ModeIntroduction::VisitFields(FieldVisitor& v) {
    v.Field("m_moveInTime", m_moveInTime);
    v.Field("m_moveOutTime", m_moveOutTime);
    v.Field("m_idleTime", m_idleTime);
    v.Field("m_panel", m_panel);
    v.Field("m_buttonModeSelection", m_buttonModeSelection);
    v.Field("m_iconStartPos", m_iconStartPos);
    v.Field("m_objectToShow", m_objectToShow);
}

void ModeIntroduction::Awake() {
    m_showing = false;
    m_toShowModes.clear();
    if (GameObject* panel = m_panel.Get())
        m_mask = panel->GetComponent<Image>();
}

void ModeIntroduction::Start() {
    if (GameObject* panel = m_panel.Get())
        panel->SetActive(false);
    ResetIcons();
    Listen(MainController::introduceNewModeEvent, [this](PlayMode m, bool show) { OnActive(m, show); });
}

void ModeIntroduction::ResetIcons() {
    GameObject* panel = m_panel.Get();
    if (!panel)
        return;
    for (GameObject* icon : panel->children()) {
        icon->SetActive(false);
        if (RectTransform* rect = icon->GetComponent<RectTransform>())
            rect->SetAnchoredPosition(m_iconStartPos);
    }
}

void ModeIntroduction::OnActive(PlayMode mode, bool toShow) {
    // A mode asked for twice is queued twice, and a removal takes out just the first match.
    if (toShow)
        m_toShowModes.push_back(mode);
    else if (auto it = std::find(m_toShowModes.begin(), m_toShowModes.end(), mode); it != m_toShowModes.end())
        m_toShowModes.erase(it);
    if (GameObject* panel = m_panel.Get())
        panel->SetActive(!m_toShowModes.empty());
    // While an introduction plays, a new request only waits; the end of the current one picks it
    // up.
    if (m_toShowModes.empty() || m_showing)
        return;
    Introduce(m_toShowModes.front());
}

void ModeIntroduction::Introduce(PlayMode mode) {
    m_showing = true;
    if (ConfigLoader* config = ConfigLoader::Instance())
        config->SavePlayedModes(mode, false);
    ResetIcons();
    RectTransform* icon = m_objectToShow.Get();
    GameObject* target = m_buttonModeSelection.Get();
    // m_showing must be cleared before the final announcement, because OnActive would otherwise
    // return early and the next queued mode would never start.
    auto done = [this, mode] {
        MainController::ActiveHandOnButton(PopupType::ModeSelection, true);
        m_showing = false;
        MainController::IntroduceNewMode(mode, false);
    };
    // Without an icon or a target button there is nothing to animate, but the mode is still
    // finished so that the queue moves on.
    if (!icon || !target) {
        done();
        return;
    }
    // The previous introduction faded this alpha to 0, so it is set again each time.
    if (Image* mask = m_mask.Get())
        mask->color = Color{0, 0, 0, 0.6f};
    icon->gameObject().SetActive(true);
    icon->SetAnchoredPosition(m_iconStartPos);
    icon->transform().SetLocalScale({1, 1, 1});
    Ref<RectTransform> ref(icon);
    Tweens::To([ref] { return ref.Get() ? ref.Get()->anchoredPosition() : Vec2{}; },
               [ref](Vec2 p) {
                   if (RectTransform* r = ref.Get())
                       r->SetAnchoredPosition(p);
               },
               Vec2{0, 0}, m_moveInTime)
        .SetEase(Ease::OutBack)
        .SetTarget(TransformTweens::Key(icon->transform()));
    Ref<Image> mask = m_mask;
    Ref<GameObject> targetRef(target);
    const float outTime = m_moveOutTime;
    // The delay counts from the start of the fly-in, not from its end. With the default 2 and 2
    // seconds the icon leaves just as it arrives; a shorter idle time would overlap the two moves.
    Tweens::DelayedCall(m_idleTime, [ref, mask, targetRef, outTime, done] {
        RectTransform* r = ref.Get();
        GameObject* t = targetRef.Get();
        if (!r || !t) {
            done();
            return;
        }
        TransformTweens::Move(r->transform(), t->transform().position(), outTime);
        // The shrink alone signals the end; the mask fades on its own 0.8 second clock.
        TransformTweens::Scale(r->transform(), 0, outTime).OnComplete(done);
        if (mask.Get())
            Tweens::To([mask] { return mask.Get() ? mask.Get()->color.a : 0.f; },
                       [mask](float a) {
                           if (Image* i = mask.Get())
                               i->color.a = a;
                       },
                       0.f, 0.8f);
    });
}

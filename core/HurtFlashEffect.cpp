/*
 * Drives a fill tint through a property block: both effects read the renderer's block into mpb,
 * change the fill colour and phase there, and write it back at each step. Flash switches the phase
 * between 1 and 0, while Fade lowers it with elapsed time. The two share mpb, and only Fade keeps
 * a handle with which to stop its previous run.
 */
#include "core/HurtFlashEffect.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/template/FieldVisitor.h"
#include "platform/time/Time.h"

using namespace platform;

void HurtFlashEffect::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("flashCount", flashCount);
    v.Field("flashColor", flashColor);
    v.Field("interval", interval);
    v.Field("fadeTime", fadeTime);
    v.Field("fillPhaseProperty", fillPhaseProperty);
    v.Field("fillColorProperty", fillColorProperty);
}

bool HurtFlashEffect::Prepare() {
    if (!m_meshRenderer) {
        // A skeleton is preferred to another drawable; the one found is kept and looked up again
        // only when the reference is empty.
        Drawable* d = GetComponent<SkeletonAnimation>();
        m_meshRenderer = d ? d : GetComponent<Drawable>();
    }
    if (!m_meshRenderer)
        return false;
    m_meshRenderer->GetPropertyBlock(mpb);
    return true;
}

void HurtFlashEffect::Apply() {
    if (Drawable* d = m_meshRenderer.Get())
        d->SetPropertyBlock(mpb);
}

void HurtFlashEffect::Flash() {
    if (Prepare())
        StartCoroutine(FlashRoutine());
}

void HurtFlashEffect::Fade(float) {
    if (!Prepare())
        return;
    m_fadeTimer.Stop();
    m_fadeTimer = StartCoroutine(IFade());
}

Routine HurtFlashEffect::FlashRoutine() {
    if (flashCount < 0)
        flashCount = 3;
    // The count is fixed here, so changing flashCount does not alter a sequence already running.
    const int blinks = flashCount;
    for (int i = 0; i < blinks; ++i) {
        mpb.SetColor(fillColorProperty, flashColor);
        mpb.SetFloat(fillPhaseProperty, 1);
        Apply();
        co_await Seconds(interval);
        mpb.SetFloat(fillPhaseProperty, 0);
        Apply();
        co_await Seconds(interval);
    }
    co_await NextFrame();
}

Routine HurtFlashEffect::IFade() {
    const double start = Time::time();
    const float total = fadeTime;
    mpb.SetColor(fillColorProperty, flashColor);
    float remaining = total;
    while (remaining > 0) {
        // With a total of 2 seconds, 0.5 seconds in leaves 1.5 and a phase of 0.75. A total of
        // zero or less skips the loop, so it never divides by zero.
        mpb.SetFloat(fillPhaseProperty, remaining / total);
        Apply();
        co_await NextFrame();
        remaining = total - float(Time::time() - start);
    }
    // The fade always ends clean, so a skeleton never keeps a faint tint.
    mpb.SetFloat(fillPhaseProperty, 0);
    Apply();
}

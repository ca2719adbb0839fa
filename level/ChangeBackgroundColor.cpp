/*
 * Starts one colour tween per listed picture on enable, running from the picture's current colour
 * to m_targetColor over m_changeTime seconds.
 */
#include "level/ChangeBackgroundColor.h"

#include "platform/render/Drawable.h"
#include "platform/tween/Tweens.h"

using namespace platform;

void ChangeBackgroundColor::VisitFields(FieldVisitor& v) {
    v.Field("m_targetColor", m_targetColor);
    v.Field("m_changeTime", m_changeTime);
    v.Field("m_renderers", m_renderers);
}

void ChangeBackgroundColor::OnEnable() {
    // Fades already running go on; a new one starts from the colour shown now.
    for (const Ref<Drawable>& renderer : m_renderers) {
        if (!renderer)
            continue;
        // The tween's callbacks share this copy and check it on each call: once it reads null, the
        // getter gives white and the setter writes nothing.
        Ref<Drawable> target = renderer;
        Tweens::To([target] { return target ? target.Get()->color : Color::White(); },
                   [target](Color c) {
                       if (Drawable* d = target.Get())
                           d->color = c;
                   },
                   m_targetColor, m_changeTime);
    }
}

/*
 * Binds each component type to the string key it is registered under, so the type is found by that
 * text.
 */
#include "core/CoreAnimationRegistration.h"

#include "core/AnimationHandler.h"
#include "core/ContinuousImpulse.h"
#include "core/HurtFlashEffect.h"
#include "core/StateMachineHandler.h"
#include "platform/template/ComponentRegistry.h"

using namespace platform;

void RegisterCoreAnimationComponents() {
    ComponentRegistry::Add<AnimationHandler>("AnimationHandler");
    ComponentRegistry::Add<StateMachineHandler>("StateMachineHandler");
    // Flash and Fade are registered by name as well, beside the type itself.
    ComponentRegistry::Add<HurtFlashEffect>("HurtFlashEffect")
        .Method("Flash", &HurtFlashEffect::Flash)
        .Method("Fade", &HurtFlashEffect::Fade);
    ComponentRegistry::Add<ContinuousImpulse>("ContinuousImpulse");
}

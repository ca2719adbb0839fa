/*
 * Gives each start-up step a signal: a static method raises the matching event, and whoever
 * subscribed does the work. No order is enforced here; it comes from the caller. The
 * SystemVariable flags are separate shared state that no method here sets to true.
 */
#include "core/SystemController.h"

using platform::Event;

Event<> SystemController::initAppOpenEvent;
Event<> SystemController::initBundleEvent;
Event<> SystemController::initAnalyticsEvent;
Event<> SystemController::initAttributionEvent;
Event<> SystemController::initAdsEvent;
Event<> SystemController::initInappUpdateEvent;
Event<> SystemController::doUpdateEvt;
Event<> SystemController::configLoadedEvt;
Event<> SystemController::initSocialEvent;

bool SystemVariable::updateReady = false;
bool SystemVariable::analyticsReady = false;

void SystemController::InitAppOpen() {
    initAppOpenEvent.Raise();
}
void SystemController::InitBundle() {
    initBundleEvent.Raise();
}
void SystemController::InitAnalytics() {
    initAnalyticsEvent.Raise();
}
void SystemController::InitAttribution() {
    initAttributionEvent.Raise();
}
void SystemController::InitAds() {
    initAdsEvent.Raise();
}
void SystemController::InitInappUpdate() {
    initInappUpdateEvent.Raise();
}
void SystemController::DoUpdate() {
    doUpdateEvt.Raise();
}
void SystemController::LoadConfigSuccess() {
    configLoadedEvt.Raise();
}
void SystemController::InitSocial() {
    initSocialEvent.Raise();
}
// Raises no event, so code that depends on the answer has to read the flag.
void SystemController::CancelUpdate() {
    SystemVariable::updateReady = false;
}

namespace {
// Registers a reset that drops all subscribers and puts both flags back to their starting values.
// An event added to the class must join this list as well, or its old subscribers stay attached
// after a reset.
const bool kResetRegistered = [] {
    platform::Statics::Register([] {
        for (Event<>* e : {&SystemController::initAppOpenEvent, &SystemController::initBundleEvent,
                           &SystemController::initAnalyticsEvent, &SystemController::initAttributionEvent,
                           &SystemController::initAdsEvent, &SystemController::initInappUpdateEvent,
                           &SystemController::doUpdateEvt, &SystemController::configLoadedEvt,
                           &SystemController::initSocialEvent})
            e->Clear();
        SystemVariable::updateReady = false;
        SystemVariable::analyticsReady = false;
    });
    return true;
}();
} // namespace

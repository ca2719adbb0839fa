/*
 * Fills the component registry with the nine service components, each under a string equal to its
 * class name. The string is what a lookup by name has to match, so a class can be renamed freely
 * while its string stays as the scene has it.
 */
#include "services/ServicesRegistration.h"

#include "platform/template/ComponentRegistry.h"
#include "services/AdsManager.h"
#include "services/AppOpenAdManager.h"
#include "services/AttributionManager.h"
#include "services/InAppReviewManager.h"
#include "services/InAppUpdateManager.h"
#include "services/NotificationManager.h"
#include "services/PushMessagingManager.h"
#include "services/ServiceHooks.h"
#include "services/TrackingManager.h"

using platform::ComponentRegistry;

// This has to run before a scene that names one of these components is built.
void RegisterServiceComponents() {
    ComponentRegistry::Add<ServiceHooks>("ServiceHooks");
    ComponentRegistry::Add<AdsManager>("AdsManager");
    ComponentRegistry::Add<AppOpenAdManager>("AppOpenAdManager");
    ComponentRegistry::Add<AttributionManager>("AttributionManager");
    ComponentRegistry::Add<InAppReviewManager>("InAppReviewManager");
    ComponentRegistry::Add<InAppUpdateManager>("InAppUpdateManager");
    ComponentRegistry::Add<NotificationManager>("NotificationManager");
    ComponentRegistry::Add<PushMessagingManager>("PushMessagingManager");
    ComponentRegistry::Add<TrackingManager>("TrackingManager");
}

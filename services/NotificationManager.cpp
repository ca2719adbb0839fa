/*
 * Schedules a repeating local reminder on Android and does nothing on other platforms.
 */
#include "services/NotificationManager.h"

#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"

using namespace platform;

NotificationChannel NotificationManager::Channel() {
    return {CHANNEL_18H, "Channel 18h", "Generic notifications", 3};
}

LocalNotification NotificationManager::DailyNotification() {
    LocalNotification n;
    n.title = "Conquer the World of Monsters & Bosses";
    n.text =
        "Gear up, Hero! The fate of the world rests on your blade. Monsters and bosses are on the loose. "
        "Sharpen your skills and save the world!";
    // Today's 18:00 even when it has passed: the service moves a past first time on to the next day.
    n.fireTime = WallClock::TodayAtLocal(HOUR, 0);
    // 24 * 3600 gives 86400 seconds, so repeats follow the first fire time at one-day steps.
    n.repeatInterval = ONE_DAY;
    return n;
}

void NotificationManager::Awake() {
    Scene::Get().MarkPersistent(&gameObject().root());
    if (Device::Platform() != PlatformKind::Android)
        return;
    NotificationService& service = Sdk::Notifications();
    // A status other than Unknown means the service already holds this id, so later launches do
    // not schedule it again.
    if (service.Status(ID_18H) != NotificationStatus::Unknown)
        return;
    // The channel has to exist before the notification that names it, since Android drops
    // notifications posted to an unknown channel.
    service.RegisterChannel(Channel());
    service.Schedule(ID_18H, DailyNotification(), CHANNEL_18H);
}

#pragma once
// The daily local notification at 18:00, created once and then repeated by the notification service.
#include "platform/device/WallClock.h"
#include "platform/scene/Component.h"
#include "platform/sdk/StoreServices.h"

class NotificationManager : public platform::Component {
public:
    static constexpr const char* CHANNEL_18H = "notification-18h";
    static constexpr int ID_18H = 1000;
    static constexpr int HOUR = 18;
    static constexpr double ONE_DAY = 24 * 3600; // seconds

    void Awake() override;

    // The notification as it is scheduled: first fire today at 18:00 local time, every day after.
    static platform::LocalNotification DailyNotification();
    static platform::NotificationChannel Channel();
};

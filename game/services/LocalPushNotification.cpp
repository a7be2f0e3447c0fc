/*
 * Turns reminder texts and delays into notifications for the phone's service. InitNotification is
 * the launch path: it clears, registers the channel, then lets DailySchedule send one notification
 * per delay through SetAndroidNotification. The struct keeps no state, so pending reminders live
 * only in the service.
 */
#include "game/services/LocalPushNotification.h"

#include "engine/platform/DateTime.h"
#include "engine/platform/PhoneServices.h"

namespace keldra {

namespace {
engine::NotificationService& Service() {
    return engine::PhoneServices::Get().Notifications();
}
}  // namespace

void LocalPushNotification::RegisterChannel(const std::string& cannelId, const std::string& title,
                                            const std::string& description) {
    Service().RegisterChannel({cannelId, title, description, engine::NotificationImportance::HIGH});
}

void LocalPushNotification::AllClear() {
    Service().CancelAllScheduled();
    Service().CancelAllShown();
}

void LocalPushNotification::AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                                        int elapsedTime, const std::string& cannelId, bool) {
    SetAndroidNotification(title, message, badgeCount, elapsedTime, cannelId);
}

void LocalPushNotification::DailySchedule(const std::string& title, const std::string& message,
                                          int badgeCount, const std::string& cannelId, bool) {
    // Each delay counts from now, not from the reminder before it: 345600 seconds is day 4. All
    // five carry the same text and badge count.
    for (int delay : DAILY_DELAYS) SetAndroidNotification(title, message, badgeCount, delay, cannelId);
}

void LocalPushNotification::InitNotification() {
    // Clearing must come first, or it would cancel the reminders scheduled below. The channel
    // comes before them because Android does not show a notification whose channel is unknown, and
    // both calls must use the same id.
    AllClear();
    RegisterChannel("channelId", "Keldra", "It's you who makes the stage!");
    DailySchedule("Write on the wall to reach the goal!", "It's you who makes the stage!", 1, "channelId",
                  true);
}

void LocalPushNotification::SetAndroidNotification(const std::string& title, const std::string& message,
                                                   int badgeCount, int elapsedTime,
                                                   const std::string& cannelId) {
    engine::LocalNotification notification;
    notification.channelId = cannelId;
    notification.title = title;
    notification.text = message;
    notification.smallIcon = "icon_small";
    notification.largeIcon = "icon_large";
    notification.number = badgeCount;
    // The delay becomes a fixed point in time here: 86400 means 24 hours after this call.
    notification.fireTime = engine::DateTime::Now().AddSeconds(elapsedTime);
    Service().Send(notification);
}

}  // namespace keldra

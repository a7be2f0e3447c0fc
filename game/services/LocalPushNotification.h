#pragma once
// Reminders that bring the player back: the phone's local notifications, cleared and scheduled
// anew at every launch so a player who comes back daily never sees one.
#include <string>

namespace keldra {

struct LocalPushNotification {
    static void RegisterChannel(const std::string& cannelId, const std::string& title,
                                const std::string& description);
    // Cancels every scheduled notification, then removes those already shown.
    static void AllClear();
    // `showFore` has no effect on this platform.
    static void AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                            int elapsedTime, const std::string& cannelId, bool showFore);
    // Five reminders 1, 2, 4, 7 and 10 days from now; `night` has no effect.
    static void DailySchedule(const std::string& title, const std::string& message, int badgeCount,
                              const std::string& cannelId, bool night);

    static constexpr int DAILY_DELAYS[5] = {86400, 172800, 345600, 604800, 864000};

    // The launch-time reminders: clear everything, register the channel, schedule the five.
    static void InitNotification();

private:
    static void SetAndroidNotification(const std::string& title, const std::string& message, int badgeCount,
                                       int elapsedTime, const std::string& cannelId);
};

}  // namespace keldra

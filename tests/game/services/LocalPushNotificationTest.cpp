/*
 * Checks the daily reminders against two kinds of notification service: a recording double, which
 * shows what was scheduled and cancelled, and the desktop one, which keeps its schedule in a file.
 * The rule under test is that a new launch replaces the reminders of the one before, leaving five
 * and not ten.
 */
#include <gtest/gtest.h>

#include "engine/platform/PhoneServices.h"
#include "game/services/LocalPushNotification.h"
#include "support/PhoneDoubles.h"
#include "support/TempFolder.h"

namespace keldra {
namespace {

TEST(LocalPushNotificationTest, DailyScheduleSendsFiveRemindersAtTheirDelays) {
    testing::ScopedPhoneDoubles phone;
    // The schedule reads the clock itself, so its time can only be bracketed by readings on both
    // sides. The lower bound drops fractions: with 12:00:05.8 and a delay of 60 s it is 12:01:05,
    // which lets a fire time cut to whole seconds pass.
    engine::DateTime before = engine::DateTime::Now();
    LocalPushNotification::DailySchedule("title", "text", 1, "channelId", true);
    engine::DateTime after = engine::DateTime::Now();
    ASSERT_EQ(phone.Notifications().scheduled.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const engine::LocalNotification& n = phone.Notifications().scheduled[i];
        int delay = LocalPushNotification::DAILY_DELAYS[i];
        EXPECT_GE(n.fireTime, before.AddSeconds(delay).TruncatedToSeconds());
        EXPECT_LE(n.fireTime, after.AddSeconds(delay));
        EXPECT_EQ(n.smallIcon, "icon_small");
        EXPECT_EQ(n.largeIcon, "icon_large");
        EXPECT_EQ(n.number, 1);
        EXPECT_EQ(n.channelId, "channelId");
    }
}

TEST(LocalPushNotificationTest, DesktopScheduleFileKeepsOnlyTheLatestLaunchesReminders) {
    testing::TempFolder folder;
    // Builds a new service on the same file, so the count comes from what was saved and not from
    // the memory of the service that scheduled it.
    auto launch = [&] {
        engine::FileNotificationService service(folder / "notifications.json");
        return service;
    };
    {
        engine::PhoneServices::Get().UseDesktopServices(folder.Path());
        LocalPushNotification::AllClear();
        LocalPushNotification::DailySchedule("t", "m", 1, "channelId", true);
        LocalPushNotification::AllClear();
        LocalPushNotification::DailySchedule("t", "m", 1, "channelId", true);
    }
    engine::FileNotificationService reread = launch();
    EXPECT_EQ(reread.Notifications().size(), 5u);
    // PhoneServices outlives the test, so the service writing into this test's folder is replaced
    // before later tests run.
    engine::PhoneServices::Get().SetNotifications(std::make_unique<testing::RecordingNotifications>());
}

}  // namespace
}  // namespace keldra

namespace keldra {
namespace {

TEST(LocalPushNotificationTest, TwoLaunchesLeaveFiveRemindersFromTheLatest) {
    testing::ScopedPhoneDoubles phone;
    LocalPushNotification::InitNotification();
    LocalPushNotification::InitNotification();
    EXPECT_EQ(phone.Notifications().scheduled.size(), 5u);
    // Each launch clears what is pending and then what is already shown, before it schedules its
    // own five.
    EXPECT_EQ(phone.Notifications().log, (std::vector<std::string>{"cancel scheduled", "cancel shown",
                                                                   "cancel scheduled", "cancel shown"}));
    ASSERT_FALSE(phone.Notifications().channels.empty());
    EXPECT_EQ(phone.Notifications().channels.back().id, "channelId");
    EXPECT_EQ(phone.Notifications().channels.back().name, "Keldra");
    EXPECT_EQ(phone.Notifications().channels.back().importance, engine::NotificationImportance::HIGH);
    EXPECT_EQ(phone.Notifications().scheduled.front().title, "Write on the wall to reach the goal!");
    EXPECT_EQ(phone.Notifications().scheduled.front().text, "It's you who makes the stage!");
}

}  // namespace
}  // namespace keldra

/*
 * Lets a test read back what the game asked of the phone. ScopedPhoneDoubles hands new recorders
 * to the PhoneServices singleton and keeps plain pointers to them; calls made through the services
 * then land in public members that the test inspects. Its destructor puts other services in their
 * place.
 */
#pragma once
// Recording stand-ins for the phone's services, installed for the length of a test.
#include <memory>
#include <vector>

#include "engine/platform/PhoneServices.h"

namespace keldra::testing {

class RecordingVibrator final : public engine::Vibrator {
public:
    void Vibrate(int64_t milliseconds) override { calls.push_back(milliseconds); }
    std::vector<int64_t> calls;
};

class RecordingNotifications final : public engine::NotificationService {
public:
    void RegisterChannel(const engine::NotificationChannel& channel) override { channels.push_back(channel); }
    void CancelAllScheduled() override {
        // The log keeps the order of the two kinds of cancel; Send adds only to the scheduled
        // list.
        log.push_back("cancel scheduled");
        scheduled.clear();
    }
    void CancelAllShown() override {
        log.push_back("cancel shown");
        shownCount = 0;
    }
    void Send(const engine::LocalNotification& notification) override { scheduled.push_back(notification); }

    std::vector<engine::NotificationChannel> channels;
    std::vector<engine::LocalNotification> scheduled;
    std::vector<std::string> log;
    // Send does not raise this, so it stays 0 unless a test sets it.
    int shownCount = 0;
};

// Installs fresh doubles and gives them back by reference; the defaults return afterwards.
class ScopedPhoneDoubles {
public:
    ScopedPhoneDoubles() {
        auto vibrator = std::make_unique<RecordingVibrator>();
        auto notifications = std::make_unique<RecordingNotifications>();
        // Taken before the moves below, which leave both unique_ptrs empty.
        m_Vibrator = vibrator.get();
        m_Notifications = notifications.get();
        engine::PhoneServices::Get().SetVibrator(std::move(vibrator));
        engine::PhoneServices::Get().SetNotifications(std::move(notifications));
    }
    ~ScopedPhoneDoubles() {
        // References from Vibrator() and Notifications() must not be used after this point.
        engine::PhoneServices::Get().SetVibrator(std::make_unique<engine::LoggingVibrator>());
        engine::PhoneServices::Get().SetNotifications(std::make_unique<RecordingNotifications>());
    }
    RecordingVibrator& Vibrator() { return *m_Vibrator; }
    RecordingNotifications& Notifications() { return *m_Notifications; }

private:
    RecordingVibrator* m_Vibrator;
    RecordingNotifications* m_Notifications;
};

}  // namespace keldra::testing

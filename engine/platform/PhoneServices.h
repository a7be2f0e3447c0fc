#pragma once
// What a phone gives the game besides the screen: the vibrator and the local-notification
// service (adverts, analytics and the review prompt join them as they are needed). Each has a
// desktop stand-in that does something visible (a log line, a schedule file) and tests install
// recording doubles. The game's static helpers reach them through PhoneServices::Get().
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"

namespace keldra::engine {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int64_t milliseconds) = 0;
};

enum class NotificationImportance { DEFAULT, HIGH };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::DEFAULT;
};

struct LocalNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;
    int number = 0;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllShown() = 0;
    virtual void Send(const LocalNotification& notification) = 0;
};

// Desktop vibrator: one log line per request, so a designer sees that the game asked for it.
class LoggingVibrator final : public Vibrator {
public:
    void Vibrate(int64_t milliseconds) override;
};

// Desktop notifications: the schedule is kept in a JSON file in the data folder
// (notifications.json); a notification whose time has come counts as shown.
class FileNotificationService final : public NotificationService {
public:
    explicit FileNotificationService(std::filesystem::path file);
    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllScheduled() override;
    void CancelAllShown() override;
    void Send(const LocalNotification& notification) override;

    const std::vector<NotificationChannel>& Channels() const { return m_Channels; }
    const std::vector<LocalNotification>& Notifications() const { return m_Notifications; }

private:
    void Load();
    void Save() const;

    std::filesystem::path m_File;
    std::vector<NotificationChannel> m_Channels;
    std::vector<LocalNotification> m_Notifications;
};

class PhoneServices {
public:
    // The process-wide set. Until the app installs others, a logging vibrator and an
    // in-memory notification schedule stand in.
    static PhoneServices& Get();

    Vibrator& GetVibrator() { return *m_Vibrator; }
    NotificationService& Notifications() { return *m_Notifications; }

    void SetVibrator(std::unique_ptr<Vibrator> vibrator) { m_Vibrator = std::move(vibrator); }
    void SetNotifications(std::unique_ptr<NotificationService> notifications) {
        m_Notifications = std::move(notifications);
    }
    // The desktop stand-ins, with the schedule file in `dataFolder`.
    void UseDesktopServices(const std::filesystem::path& dataFolder);

private:
    PhoneServices();
    std::unique_ptr<Vibrator> m_Vibrator;
    std::unique_ptr<NotificationService> m_Notifications;
};

}  // namespace keldra::engine

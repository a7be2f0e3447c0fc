#pragma once
// What a phone gives the game besides the screen: the vibrator, local notifications, advert
// mediation, analytics with install attribution and the social network, and the store's review
// flow. Each has a desktop stand-in that does something visible (a log line, a schedule file, an
// analytics file, a placeholder advert card) and tests install recording or scripted doubles.
// The game reaches them through PhoneServices::Get(); the services' answers wait in Callbacks()
// until the frame delivers them (PhoneServiceSystem).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/DeploymentSettings.h"
#include "engine/platform/ServiceCallbacks.h"
#include "engine/platform/SimulatedAdMediation.h"
#include "engine/platform/StoreReview.h"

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
    // A folder that cannot be written now will not be next time either: one line says so.
    mutable bool m_ReportedWriteError = false;
};

class SimulatedAdMediation;
class CardStoreReview;

class PhoneServices {
public:
    // The process-wide set. Until the app installs others, a logging vibrator, an in-memory
    // notification schedule and silent services (adverts never ready, analytics dropped, a
    // review store that never answers) stand in.
    static PhoneServices& Get();

    Vibrator& GetVibrator() { return *m_Vibrator; }
    NotificationService& Notifications() { return *m_Notifications; }
    AdMediationService& Adverts() { return *m_Adverts; }
    AnalyticsService& Analytics() { return *m_Analytics; }
    AttributionService& Attribution() { return *m_Attribution; }
    SocialNetworkService& SocialNetwork() { return *m_SocialNetwork; }
    StoreReviewService& StoreReview() { return *m_StoreReview; }
    // Test units until the app loads the deployment's own.
    const DeploymentSettings& Deployment() const { return m_Deployment; }
    ServiceCallbackQueue& Callbacks() { return m_Callbacks; }

    // The desktop stand-ins that draw over the game, when they are the installed services.
    SimulatedAdMediation* DesktopAdverts() { return m_DesktopAdverts; }
    CardStoreReview* DesktopReview() { return m_DesktopReview; }

    void SetVibrator(std::unique_ptr<Vibrator> vibrator) { m_Vibrator = std::move(vibrator); }
    void SetNotifications(std::unique_ptr<NotificationService> notifications) {
        m_Notifications = std::move(notifications);
    }
    void SetAdverts(std::unique_ptr<AdMediationService> adverts);
    void SetAnalytics(std::unique_ptr<AnalyticsService> analytics) { m_Analytics = std::move(analytics); }
    void SetAttribution(std::unique_ptr<AttributionService> attribution) {
        m_Attribution = std::move(attribution);
    }
    void SetSocialNetwork(std::unique_ptr<SocialNetworkService> socialNetwork) {
        m_SocialNetwork = std::move(socialNetwork);
    }
    void SetStoreReview(std::unique_ptr<StoreReviewService> storeReview);
    void SetDeployment(DeploymentSettings deployment) { m_Deployment = std::move(deployment); }

    // The desktop stand-ins: the notification schedule and analytics.jsonl in `dataFolder`,
    // simulated adverts with `adverts`, the review card, logging attribution and social network.
    void UseDesktopServices(const std::filesystem::path& dataFolder, SimulatedAdSettings adverts = {});
    // The silent services and test units again (tests, between runs).
    void UseSilentServices();

private:
    PhoneServices();
    // First, so the services that post to it go before it.
    ServiceCallbackQueue m_Callbacks;
    std::unique_ptr<Vibrator> m_Vibrator;
    std::unique_ptr<NotificationService> m_Notifications;
    std::unique_ptr<AdMediationService> m_Adverts;
    std::unique_ptr<AnalyticsService> m_Analytics;
    std::unique_ptr<AttributionService> m_Attribution;
    std::unique_ptr<SocialNetworkService> m_SocialNetwork;
    std::unique_ptr<StoreReviewService> m_StoreReview;
    DeploymentSettings m_Deployment;
    SimulatedAdMediation* m_DesktopAdverts = nullptr;
    CardStoreReview* m_DesktopReview = nullptr;
};

}  // namespace keldra::engine

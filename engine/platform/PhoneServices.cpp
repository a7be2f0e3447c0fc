#include "engine/platform/PhoneServices.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopServices.h"

namespace keldra::engine {

void LoggingVibrator::Vibrate(int64_t milliseconds) {
    LogInfo("vibrate ", milliseconds, " ms");
}

namespace {
// An in-memory schedule for runs that have no data folder (tests, tools).
class MemoryNotificationService final : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    void CancelAllScheduled() override { m_Count = 0; }
    void CancelAllShown() override {}
    void Send(const LocalNotification&) override { ++m_Count; }

private:
    int m_Count = 0;
};
}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path file) : m_File(std::move(file)) {
    Load();
}

// A missing file leaves the schedule empty without a warning. Channels are written by Save() but
// not read back, so m_Channels holds those registered since construction.
void FileNotificationService::Load() {
    std::ifstream in(m_File, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto document = ParseJson(text.str(), m_File.string());
    static const nlohmann::json NOTHING;
    // A failed parse is treated as JSON null, which fails the is_object() test below like any
    // other wrong document.
    const nlohmann::json& json = document ? document->Raw() : NOTHING;
    // The file is ours and only informative: anything unreadable starts an empty schedule.
    if (!json.is_object() || !json.contains("notifications") || !json["notifications"].is_array()) {
        if (!text.str().empty())
            LogWarning(m_File.string(), ": unreadable notification schedule, starting empty");
        return;
    }
    for (const auto& entry : json["notifications"]) {
        if (!entry.is_object()) continue;
        auto fire = DateTime::Parse(entry.value("fireTime", std::string()));
        // The fire time decides between scheduled and shown, so an entry without a readable one is
        // skipped and is gone from the file after the next Save().
        if (!fire) continue;
        LocalNotification notification;
        notification.channelId = entry.value("channelId", std::string());
        notification.title = entry.value("title", std::string());
        notification.text = entry.value("text", std::string());
        notification.smallIcon = entry.value("smallIcon", std::string());
        notification.largeIcon = entry.value("largeIcon", std::string());
        notification.number = entry.value("number", 0);
        notification.fireTime = fire.Value();
        m_Notifications.push_back(std::move(notification));
    }
}

void FileNotificationService::Save() const {
    nlohmann::json json = {{"channels", nlohmann::json::array()}, {"notifications", nlohmann::json::array()}};
    for (const NotificationChannel& channel : m_Channels) {
        json["channels"].push_back(
            {{"id", channel.id},
             {"name", channel.name},
             {"description", channel.description},
             {"importance", channel.importance == NotificationImportance::HIGH ? "high" : "default"}});
    }
    for (const LocalNotification& notification : m_Notifications) {
        json["notifications"].push_back({{"channelId", notification.channelId},
                                         {"title", notification.title},
                                         {"text", notification.text},
                                         {"smallIcon", notification.smallIcon},
                                         {"largeIcon", notification.largeIcon},
                                         {"number", notification.number},
                                         {"fireTime", notification.fireTime.ToString()}});
    }
    // The text goes to a file beside the real one, which it replaces by rename, so an interrupted
    // write leaves the previous schedule in place. The inner block closes the stream before that
    // rename.
    std::filesystem::path temporary = m_File;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        if (!out) {
            // std::exchange raises the flag and returns its old value, so the first failure logs
            // and later ones, here or at the rename, stay quiet.
            if (!std::exchange(m_ReportedWriteError, true))
                LogWarning(m_File.string(), ": could not write the notification schedule");
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, m_File, error);
    if (error && !std::exchange(m_ReportedWriteError, true))
        LogWarning(m_File.string(), ": could not write the notification schedule (", error.message(), ")");
}

// A known id is overwritten in its place, which keeps ids unique and the order stable.
void FileNotificationService::RegisterChannel(const NotificationChannel& channel) {
    for (NotificationChannel& existing : m_Channels) {
        if (existing.id == channel.id) {
            existing = channel;
            Save();
            return;
        }
    }
    m_Channels.push_back(channel);
    Save();
}

// Together with CancelAllShown this splits the list without gap or overlap: at 12:00, entries for
// 11:59 and 12:00 count as shown and stay, while 12:01 is removed.
void FileNotificationService::CancelAllScheduled() {
    DateTime now = DateTime::Now();
    std::erase_if(m_Notifications, [&](const LocalNotification& n) { return n.fireTime > now; });
    Save();
}

void FileNotificationService::CancelAllShown() {
    DateTime now = DateTime::Now();
    std::erase_if(m_Notifications, [&](const LocalNotification& n) { return n.fireTime <= now; });
    Save();
}

void FileNotificationService::Send(const LocalNotification& notification) {
    m_Notifications.push_back(notification);
    Save();
}

PhoneServices::PhoneServices()
    : m_Vibrator(std::make_unique<LoggingVibrator>()),
      m_Notifications(std::make_unique<MemoryNotificationService>()) {
    UseSilentServices();
}

// The cast has to read the pointer before std::move empties it. m_DesktopAdverts owns nothing: it
// refers to the object in m_Adverts and is null when another kind of service is installed.
void PhoneServices::SetAdverts(std::unique_ptr<AdMediationService> adverts) {
    m_DesktopAdverts = dynamic_cast<SimulatedAdMediation*>(adverts.get());
    m_Adverts = std::move(adverts);
}

void PhoneServices::SetStoreReview(std::unique_ptr<StoreReviewService> storeReview) {
    m_DesktopReview = dynamic_cast<CardStoreReview*>(storeReview.get());
    m_StoreReview = std::move(storeReview);
}

// Leaves the vibrator and the notification service as they are, which is why the constructor sets
// those two itself.
void PhoneServices::UseSilentServices() {
    SetAdverts(std::make_unique<SilentAdMediation>(m_Callbacks));
    SetAnalytics(std::make_unique<SilentAnalytics>());
    SetAttribution(std::make_unique<SilentAttribution>());
    SetSocialNetwork(std::make_unique<SilentSocialNetwork>(m_Callbacks));
    SetStoreReview(std::make_unique<SilentStoreReview>(m_Callbacks));
    m_Deployment = DeploymentSettings();
}

PhoneServices& PhoneServices::Get() {
    static PhoneServices services;
    return services;
}

// Adverts and store review go through their setters so the desktop pointers follow. A
// notifications.json already in the folder is loaded here. The deployment settings stay untouched.
void PhoneServices::UseDesktopServices(const std::filesystem::path& dataFolder, SimulatedAdSettings adverts) {
    m_Vibrator = std::make_unique<LoggingVibrator>();
    m_Notifications = std::make_unique<FileNotificationService>(dataFolder / "notifications.json");
    SetAdverts(std::make_unique<SimulatedAdMediation>(m_Callbacks, adverts));
    SetAnalytics(std::make_unique<JsonLinesAnalytics>(dataFolder / std::string(ANALYTICS_FILE_NAME)));
    SetAttribution(std::make_unique<LoggingAttribution>());
    SetSocialNetwork(std::make_unique<LoggingSocialNetwork>(m_Callbacks));
    SetStoreReview(std::make_unique<CardStoreReview>(m_Callbacks));
}

}  // namespace keldra::engine

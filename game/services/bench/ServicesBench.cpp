/*
 * Sets up the service managers on its own object where none exist yet, then turns button presses
 * into advert and analytics calls and shows the result on a label. Requests to AdManager end in
 * callbacks, which pass through Report to the log and to the text that Update draws. The level and
 * reward counts are the bench's own: the level is read from the player record once, at start.
 */
#include "game/services/bench/ServicesBench.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace keldra {

void ServicesBench::Start() {
    engine::GameObject& host = GetGameObject();
    // The order of the game's start-up: record, analytics, then adverts.
    if (SkinManager::GetInstance() == nullptr) host.AddComponent<SkinManager>();
    // An existing manager is kept and not initialised again; only one made here gets its
    // initialise call.
    if (UserDataManager::GetInstance() == nullptr) {
        host.AddComponent<UserDataManager>().UserDataInitialize();
    }
    // Must follow the record's creation, or the level would stay at its default of 1.
    if (UserDataManager* record = UserDataManager::GetInstance()) m_Level = record->GetCurrentLevel();
    if (AnalyticsManager::GetInstance() == nullptr)
        host.AddComponent<AnalyticsManager>().AnalyticsInitialize();
    if (AdManager::GetInstance() == nullptr) host.AddComponent<AdManager>().AdInitialize();
    // Comes last because the report needs both the level and a manager that is ready.
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance()) analytics->StartLevel(m_Level);
}

void ServicesBench::Update() {
    engine::Text* status = m_Status.Get();
    if (status == nullptr) return;
    const AdManager* adverts = AdManager::GetInstance();
    char text[256];
    // The temporary string behind c_str() lives until the end of this whole call, so its pointer
    // is valid here. Adding 0.99 before the cast rounds the wait up: 4.2 seconds shows 5, and
    // exactly 4 stays 4. Output longer than the buffer is cut off, never written past it.
    std::snprintf(text, sizeof text, "game time %.1f s\nlevel %d, rewards %d\nnext interstitial %s\nlast: %s",
                  GetTime().GameTime(), m_Level, m_Rewards,
                  adverts == nullptr ? "-"
                  : adverts->IsPassedInterval()
                      ? "allowed"
                      : (std::to_string(static_cast<int>(adverts->GetTimer() + 0.99f)) + " s").c_str(),
                  m_LastOutcome.c_str());
    if (status->GetText() != text) status->SetText(text);
}

void ServicesBench::Report(std::string outcome) {
    // Logged before the move, which leaves the argument without a dependable value.
    engine::LogInfo("services bench: ", outcome);
    m_LastOutcome = std::move(outcome);
}

void ServicesBench::ShowInterstitial() {
    AdManager* adverts = AdManager::GetInstance();
    if (adverts == nullptr) return;
    // The advert may end after this component is gone, so the callback holds a Ref and tests it,
    // not a bare pointer.
    engine::Ref<ServicesBench> self(this);
    // Reported before the request, so a callback that runs at once isn't overwritten by this text.
    Report("interstitial asked for");
    adverts->StartAdInterstitial([self] {
        if (ServicesBench* bench = self.Get()) bench->Report("interstitial finished");
    });
}

void ServicesBench::ShowRewarded() {
    AdManager* adverts = AdManager::GetInstance();
    if (adverts == nullptr) return;
    engine::Ref<ServicesBench> self(this);
    Report("rewarded advert asked for");
    adverts->StartAdReward(
        [self] {
            // The reward is counted only in this callback; the other one changes just the outcome
            // text.
            if (ServicesBench* bench = self.Get()) {
                ++bench->m_Rewards;
                bench->Report("reward received");
            }
        },
        [self] {
            if (ServicesBench* bench = self.Get()) bench->Report("no reward");
        });
}

void ServicesBench::ClearLevel() {
    AnalyticsManager* analytics = AnalyticsManager::GetInstance();
    if (analytics == nullptr) return;
    // The finished level is reported under its old number before the counter moves on, so the
    // finish and the next start form a pair such as 3 and 4.
    analytics->FinishLevel(m_Level, E_ANALYTICS_LOG_TYPE::COMPLETE);
    Report("level " + std::to_string(m_Level) + " cleared");
    ++m_Level;
    analytics->StartLevel(m_Level);
}

}  // namespace keldra

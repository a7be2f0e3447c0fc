/*
 * Plays a short session of the advert and analytics managers over the desktop services, with five
 * known deployment values loaded, then searches the captured log and the analytics file for each
 * of them. The session goes through start-up, an interstitial, a rewarded advert and a finished
 * level, so that the code handling those values really runs before the search.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/PhoneServices.h"
#include "engine/platform/SimulatedAdMediation.h"
#include "game/GameComponents.h"
#include "support/TempFolder.h"
#include "tests/game/services/ServicesFixture.h"

namespace keldra {
namespace {

// The publisher's values stand in for real ones: whatever the game does with the desktop
// services, none of them may reach a log line or the analytics file.
const std::map<std::string, std::string> SECRETS = {
    {"KELDRA_AD_SDK_KEY", std::string(43, 'S') + "-" + std::string(42, 'k')},
    {"KELDRA_BANNER_AD_UNIT_ID", "b0b0b0b0b0b0b0b0"},
    {"KELDRA_INTERSTITIAL_AD_UNIT_ID", "1a1a1a1a1a1a1a1a"},
    {"KELDRA_REWARDED_AD_UNIT_ID", "2c2c2c2c2c2c2c2c"},
    {"KELDRA_ATTRIBUTION_APP_TOKEN", "t0ken5ecret9"},
};

class DeploymentSecretsTest : public testing::ServicesFixture {};

TEST_F(DeploymentSecretsTest, NoLogLineOrAnalyticsLineHoldsADeploymentValue) {
    RegisterGameComponents();
    keldra::testing::TempFolder folder;
    // The capture opens before the settings are loaded, so lines written while loading are
    // searched too.
    engine::ScopedLogCapture log;
    auto deployment = engine::LoadDeploymentSettings(folder.Path(), [](const char* variable) {
        auto found = SECRETS.find(variable);
        return found == SECRETS.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
    ASSERT_TRUE(deployment) << deployment.ErrorMessage();
    // With test units in use the values above would play no part, and the search at the end would
    // prove nothing.
    ASSERT_FALSE(deployment->UsesTestUnits());
    engine::PhoneServices& services = engine::PhoneServices::Get();
    auto adverts =
        engine::SimulatedAdSettings::Parse("delay=0.2,interstitial=1,close=0.5,rewarded=1", "test");
    ASSERT_TRUE(adverts);
    services.UseDesktopServices(folder.Path(), adverts.Value());
    services.SetDeployment(std::move(deployment.Value()));

    // The start-up order of the game, then one interstitial, one rewarded advert and a cleared level.
    AnalyticsManager& analytics = Host().AddComponent<AnalyticsManager>();
    analytics.AnalyticsInitialize();
    AdManager& ads = Host().AddComponent<AdManager>();
    ads.AdInitialize();
    analytics.StartLevel(11);
    // Eleven seconds outlast the adInterval of 10 that the fixture sets.
    Run(11);
    int finished = 0, received = 0;
    ads.StartAdInterstitial([&] { ++finished; });
    // The 0.2 s delay and the one-second advert fit into 1.2 s, well past the half second after
    // which it may be closed.
    Run(1.2);
    services.DesktopAdverts()->CloseShowing();
    Run(1);
    ads.StartAdReward([&] { ++received; }, [] {});
    Run(1.2);
    services.DesktopAdverts()->CloseShowing();
    Run(1);
    analytics.FinishLevel(11, E_ANALYTICS_LOG_TYPE::COMPLETE);
    Run(1);
    ASSERT_EQ(finished, 1);
    ASSERT_EQ(received, 1);

    std::ifstream file(folder / std::string(engine::ANALYTICS_FILE_NAME));
    std::string analyticsText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing or empty file would hold no secret either, so one known event must be found first;
    // the log is checked for lines for the same reason.
    ASSERT_NE(analyticsText.find("AdReward"), std::string::npos) << "the events were written";
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& [variable, value] : SECRETS) {
        EXPECT_EQ(analyticsText.find(value), std::string::npos) << variable << " in the analytics file";
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find(value), std::string::npos) << variable << ": " << line.text;
    }
}

}  // namespace
}  // namespace keldra

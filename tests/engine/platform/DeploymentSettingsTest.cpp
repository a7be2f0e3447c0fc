/*
 * Checks how deployment settings are put together from a JSON file in a folder and from
 * environment variables, with test values filling whatever neither gives. Values are checked for
 * shape, and a bad one fails the whole load. The environment is passed in as a function, so a test
 * decides exactly which variables exist. Error messages and log lines may name a setting and its
 * source but must not contain the value, which the later tests check by searching the text for it.
 */
#include "engine/platform/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace keldra::engine {
namespace {

using keldra::testing::TempFolder;

// The key is 40 + 1 + 40 + 5 = 86 characters long. The shape test below cuts and extends it, so
// its length matters there.
const std::string GOOD_KEY = std::string(40, 'Q') + "-" + std::string(40, '7') + "-aZ9b";
const std::string GOOD_UNIT = "0123456789abcdef";
const std::string GOOD_TOKEN = "tok3n5ecret1";

// The returned function holds its own copy of the map, so it stays valid after the argument is
// gone. A variable that is not in the map reads as nullopt, which keeps "not set" apart from "set
// to empty text".
EnvironmentReader Environment(std::map<std::string, std::string> values) {
    return [values](const char* variable) -> std::optional<std::string> {
        auto found = values.find(variable);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(DeploymentSettingsTest, ShapesOfEverySetting) {
    struct Row {
        DeploymentSetting setting;
        std::string value;
        bool good;
    };
    // The bad rows each break one rule. The key with its first character cut and "_" added is 86
    // long again and still refused, so length alone does not decide. Units fail on upper case, on
    // the non-hexadecimal "g" and on a 17th digit; tokens fail on a capital letter and on having
    // 11 characters instead of 12.
    const Row rows[] = {
        {DeploymentSetting::AD_SDK_KEY, GOOD_KEY, true},
        {DeploymentSetting::AD_SDK_KEY, GOOD_KEY.substr(1), false},
        {DeploymentSetting::AD_SDK_KEY, GOOD_KEY.substr(1) + "_", false},
        {DeploymentSetting::BANNER_AD_UNIT_ID, GOOD_UNIT, true},
        {DeploymentSetting::INTERSTITIAL_AD_UNIT_ID, "0123456789ABCDEF", false},
        {DeploymentSetting::REWARDED_AD_UNIT_ID, "0123456789abcdeg", false},
        {DeploymentSetting::REWARDED_AD_UNIT_ID, GOOD_UNIT + "0", false},
        {DeploymentSetting::ATTRIBUTION_APP_TOKEN, GOOD_TOKEN, true},
        {DeploymentSetting::ATTRIBUTION_APP_TOKEN, "Tok3n5ecret1", false},
        {DeploymentSetting::ATTRIBUTION_APP_TOKEN, "tok3n5ecret", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HasDeploymentShape(row.setting, row.value), row.good)
            << InfoOf(row.setting).fileKey << " " << row.value;
}

TEST(DeploymentSettingsTest, NothingGivenRunsWithTestUnits) {
    TempFolder folder;
    // An empty folder and an empty environment are not an error, so a developer's build runs
    // without any setup.
    auto settings = LoadDeploymentSettings(folder.Path(), Environment({}));
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    EXPECT_TRUE(settings->UsesTestUnits());
    EXPECT_EQ(settings->InterstitialAdUnitId(), InfoOf(DeploymentSetting::INTERSTITIAL_AD_UNIT_ID).testValue);
}

TEST(DeploymentSettingsTest, FileThenEnvironmentWhichWins) {
    TempFolder folder;
    // The banner unit is given in both places with different values, so the result shows which
    // source wins. The key comes from the file alone and the token from the environment alone,
    // which shows that the sources are merged setting by setting.
    folder.Write("deployment.json",
                 R"({"adSdkKey": ")" + GOOD_KEY + R"(", "bannerAdUnitId": "1111111111111111"})");
    auto settings = LoadDeploymentSettings(
        folder.Path(),
        Environment({{"KELDRA_BANNER_AD_UNIT_ID", GOOD_UNIT}, {"KELDRA_ATTRIBUTION_APP_TOKEN", GOOD_TOKEN}}));
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    EXPECT_EQ(settings->AdSdkKey(), GOOD_KEY);
    EXPECT_EQ(settings->BannerAdUnitId(), GOOD_UNIT);
    EXPECT_EQ(settings->AttributionAppToken(), GOOD_TOKEN);
    EXPECT_TRUE(settings->UsesTestUnits()) << "two units were not given";
}

// A bad value is an error that names the setting and where it came from, never the value: a
// real key pasted into the wrong field must not end up in a log or a crash report.
TEST(DeploymentSettingsTest, BadValuesAreErrorsNamingTheSettingButNotTheValue) {
    // It has the right length of 16 but ends in "Z", so it reaches the shape check, fails there,
    // and is easy to search for in messages.
    const std::string secretLike = "0123456789abcdeZ";  // a unit with one wrong character
    struct Row {
        const char* name;
        std::string file;
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // An empty file text means that no file is written at all. UnknownKey differs from the real
    // key only in its last letter's case. BrokenJson puts the value right before the syntax error,
    // where a message quoting nearby text would give it away.
    const Row rows[] = {
        {"FileShape",
         R"({"rewardedAdUnitId": ")" + secretLike + R"("})",
         {},
         "deployment.json: rewardedAdUnitId must be 16 lower-case hexadecimal digits"},
        {"EnvironmentShape",
         "",
         {{"KELDRA_INTERSTITIAL_AD_UNIT_ID", secretLike}},
         "KELDRA_INTERSTITIAL_AD_UNIT_ID: interstitialAdUnitId must be"},
        {"NotText", R"({"attributionAppToken": 12})", {}, "attributionAppToken must be text"},
        {"UnknownKey",
         R"({"rewardedAdUnitID": ")" + secretLike + R"("})",
         {},
         "did you mean 'rewardedAdUnitId'"},
        {"BrokenJson", R"({"adSdkKey": ")" + secretLike + R"(" "x"})", {}, "deployment.json: not valid JSON"},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        if (!row.file.empty()) folder.Write("deployment.json", row.file);
        // The capture has to exist before the load, or lines logged during it would be missed.
        ScopedLogCapture log;
        auto settings = LoadDeploymentSettings(folder.Path(), Environment(row.environment));
        ASSERT_FALSE(settings) << row.name;
        EXPECT_NE(settings.ErrorMessage().find(row.expected), std::string::npos)
            << row.name << ": " << settings.ErrorMessage();
        EXPECT_EQ(settings.ErrorMessage().find(secretLike), std::string::npos) << row.name;
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find(secretLike), std::string::npos) << row.name;
    }
}

TEST(DeploymentSettingsTest, TheLogLineNamesWhatWasGivenNeverTheValues) {
    TempFolder folder;
    folder.Write("deployment.json", R"({"interstitialAdUnitId": ")" + GOOD_UNIT + R"("})");
    ScopedLogCapture log;
    auto settings = LoadDeploymentSettings(folder.Path(), Environment({{"KELDRA_AD_SDK_KEY", GOOD_KEY}}));
    ASSERT_TRUE(settings) << settings.ErrorMessage();
    EXPECT_TRUE(log.Contains("interstitialAdUnitId (file)"));
    EXPECT_TRUE(log.Contains("adSdkKey (environment)"));
    // One value came from the file and one from the environment, so both routes are checked for
    // leaks.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(GOOD_UNIT), std::string::npos);
        EXPECT_EQ(line.text.find(GOOD_KEY), std::string::npos);
    }
}

}  // namespace
}  // namespace keldra::engine

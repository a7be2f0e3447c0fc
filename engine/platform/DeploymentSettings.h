#pragma once
// The values a release build is deployed with: the advert service's SDK key, the three advert
// units and the attribution app token. They are secrets of the publisher: they come from
// deployment.json in the data folder or from the environment (which wins), are checked for their
// shape, and never appear in the code, a log line, the analytics file or an error message
// (errors name the setting, never its value). A setting that is not given falls back to a test
// unit, so the desktop stand-ins run without any.
//
// deployment.json: {"adSdkKey": "...", "bannerAdUnitId": "...", "interstitialAdUnitId": "...",
//                   "rewardedAdUnitId": "...", "attributionAppToken": "..."}   (every key optional)
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace keldra::engine {

inline constexpr std::string_view DEPLOYMENT_FILE_NAME = "deployment.json";

enum class DeploymentSetting {
    AD_SDK_KEY,
    BANNER_AD_UNIT_ID,
    INTERSTITIAL_AD_UNIT_ID,
    REWARDED_AD_UNIT_ID,
    ATTRIBUTION_APP_TOKEN
};
inline constexpr int DEPLOYMENT_SETTING_COUNT = 5;

struct DeploymentSettingInfo {
    DeploymentSetting setting;
    const char* fileKey;    // its key in deployment.json
    const char* variable;   // its environment variable
    const char* shape;      // what a good value looks like, for error messages
    const char* testValue;  // stands in when nothing is given
};
const DeploymentSettingInfo& InfoOf(DeploymentSetting setting);

// Whether `value` has the setting's shape: the SDK key is 86 letters, digits and hyphens; an
// advert unit is 16 lower-case hexadecimal digits; the app token is 12 lower-case letters and
// digits.
bool HasDeploymentShape(DeploymentSetting setting, std::string_view value);

class DeploymentSettings {
public:
    // Every setting at its test value.
    DeploymentSettings();

    const std::string& Get(DeploymentSetting setting) const { return m_Values[Index(setting)]; }
    bool IsGiven(DeploymentSetting setting) const { return m_Given[Index(setting)]; }
    bool UsesTestUnits() const;
    void Set(DeploymentSetting setting, std::string value);

    const std::string& AdSdkKey() const { return Get(DeploymentSetting::AD_SDK_KEY); }
    const std::string& BannerAdUnitId() const { return Get(DeploymentSetting::BANNER_AD_UNIT_ID); }
    const std::string& InterstitialAdUnitId() const {
        return Get(DeploymentSetting::INTERSTITIAL_AD_UNIT_ID);
    }
    const std::string& RewardedAdUnitId() const { return Get(DeploymentSetting::REWARDED_AD_UNIT_ID); }
    const std::string& AttributionAppToken() const { return Get(DeploymentSetting::ATTRIBUTION_APP_TOKEN); }

private:
    static size_t Index(DeploymentSetting setting) { return static_cast<size_t>(setting); }
    std::array<std::string, DEPLOYMENT_SETTING_COUNT> m_Values;
    std::array<bool, DEPLOYMENT_SETTING_COUNT> m_Given{};
};

using EnvironmentReader = std::function<std::optional<std::string>(const char* variable)>;
std::optional<std::string> ReadProcessEnvironment(const char* variable);

// Reads deployment.json in `dataFolder` (a missing file is no error) and then the environment.
// When any is given, one log line names them and where they came from, never their values.
Result<DeploymentSettings> LoadDeploymentSettings(
    const std::filesystem::path& dataFolder, const EnvironmentReader& environment = ReadProcessEnvironment);

}  // namespace keldra::engine

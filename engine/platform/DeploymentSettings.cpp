/*
 * Builds the deployment settings in layers: the constructor fills in test values, ReadFile lays
 * deployment.json over them, and LoadDeploymentSettings lays the environment over both. The INFOS
 * table drives each stage, tying a setting to its file key, variable, shape text and test value. A
 * value from outside must pass HasDeploymentShape before Set stores it and marks it as given. The
 * first bad value ends the load with an error, so the caller gets no half-filled settings.
 */
#include "engine/platform/DeploymentSettings.h"

#include <cstdlib>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace keldra::engine {

namespace {
// A handful of short values; anything larger is not a deployment file.
constexpr size_t DEPLOYMENT_FILE_LIMIT = 64 * 1024;

// Rows stand in the order of the DeploymentSetting enumerators, because InfoOf uses the
// enumerator's number as the index. A row out of place would pair a setting with another one's key
// and shape text.
constexpr DeploymentSettingInfo INFOS[DEPLOYMENT_SETTING_COUNT] = {
    {DeploymentSetting::AD_SDK_KEY, "adSdkKey", "KELDRA_AD_SDK_KEY", "86 letters, digits or hyphens",
     "test-sdk-key"},
    {DeploymentSetting::BANNER_AD_UNIT_ID, "bannerAdUnitId", "KELDRA_BANNER_AD_UNIT_ID",
     "16 lower-case hexadecimal digits", "test-banner"},
    {DeploymentSetting::INTERSTITIAL_AD_UNIT_ID, "interstitialAdUnitId", "KELDRA_INTERSTITIAL_AD_UNIT_ID",
     "16 lower-case hexadecimal digits", "test-interstitial"},
    {DeploymentSetting::REWARDED_AD_UNIT_ID, "rewardedAdUnitId", "KELDRA_REWARDED_AD_UNIT_ID",
     "16 lower-case hexadecimal digits", "test-rewarded"},
    {DeploymentSetting::ATTRIBUTION_APP_TOKEN, "attributionAppToken", "KELDRA_ATTRIBUTION_APP_TOKEN",
     "12 lower-case letters or digits", "test-token"},
};

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsLowerAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}
bool IsKeyCharacter(char c) {
    return IsLowerAlphanumeric(c) || (c >= 'A' && c <= 'Z') || c == '-';
}
// The length must match exactly, so an empty value fails before any character is looked at.
bool AllOf(std::string_view value, size_t length, bool (*accepted)(char)) {
    if (value.size() != length) return false;
    for (char c : value) {
        if (!accepted(c)) return false;
    }
    return true;
}

Error BadShape(const std::string& source, const DeploymentSettingInfo& info) {
    // The value itself stays out of the message: it may be a real key in the wrong place.
    return Error{source + ": " + info.fileKey + " must be " + info.shape};
}

// A missing file returns success with both outputs untouched. On an error, settings stored from
// earlier rows stay in `settings`; the caller drops the whole object then.
Status ReadFile(const std::filesystem::path& file, DeploymentSettings& settings,
                std::vector<std::string>& given) {
    const std::string name = std::string(DEPLOYMENT_FILE_NAME);
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return {};
    auto text = ReadTextFile(file, name, DEPLOYMENT_FILE_LIMIT);
    if (!text) return text.GetError();
    // The reader's own message may quote the text around a fault, which may be a key: it is
    // replaced by one that names only the file.
    auto document = ParseJson(text.Value(), name);
    if (!document) return Error{name + ": not valid JSON"};
    const JsonValue root = document->Root();
    if (Status object = root.ExpectObject("one object of text settings"); !object) return object;
    std::vector<std::string_view> known;
    for (const DeploymentSettingInfo& info : INFOS) known.push_back(info.fileKey);
    // An unknown key is an error, so a misspelt one is reported instead of quietly leaving its
    // setting on the test value.
    if (Status keys = root.CheckKeys(known, "setting"); !keys) return keys;
    for (const DeploymentSettingInfo& info : INFOS) {
        std::optional<JsonValue> member = root.Find(info.fileKey);
        if (!member) continue;
        auto value = member->Text();
        if (!value) return Error{name + ": " + info.fileKey + " must be text"};
        if (!HasDeploymentShape(info.setting, value.Value())) return BadShape(name, info);
        settings.Set(info.setting, std::move(value.Value()));
        given.push_back(std::string(info.fileKey) + " (file)");
    }
    return {};
}
}  // namespace

const DeploymentSettingInfo& InfoOf(DeploymentSetting setting) {
    return INFOS[static_cast<size_t>(setting)];
}

// The test values do not fit these shapes: "test-banner" has 11 characters, not 16, so writing it
// in the file is an error. Leaving the key out is the way to get it.
bool HasDeploymentShape(DeploymentSetting setting, std::string_view value) {
    switch (setting) {
        case DeploymentSetting::AD_SDK_KEY:
            return AllOf(value, 86, IsKeyCharacter);
        case DeploymentSetting::BANNER_AD_UNIT_ID:
        case DeploymentSetting::INTERSTITIAL_AD_UNIT_ID:
        case DeploymentSetting::REWARDED_AD_UNIT_ID:
            return AllOf(value, 16, IsLowerHex);
        case DeploymentSetting::ATTRIBUTION_APP_TOKEN:
            return AllOf(value, 12, IsLowerAlphanumeric);
    }
    return false;
}

// Writes m_Values directly, since Set would mark the settings as given and UsesTestUnits would
// then return false.
DeploymentSettings::DeploymentSettings() {
    for (const DeploymentSettingInfo& info : INFOS) m_Values[Index(info.setting)] = info.testValue;
}

// One setting not given is enough: with four of the five given this still returns true.
bool DeploymentSettings::UsesTestUnits() const {
    for (bool given : m_Given) {
        if (!given) return true;
    }
    return false;
}

// Stores whatever it is handed; the shape check is the caller's job, and both loading steps do it
// first.
void DeploymentSettings::Set(DeploymentSetting setting, std::string value) {
    m_Values[Index(setting)] = std::move(value);
    m_Given[Index(setting)] = true;
}

std::optional<std::string> ReadProcessEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as not given, so the file's value stays in force instead of
    // the load failing on its shape.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

Result<DeploymentSettings> LoadDeploymentSettings(const std::filesystem::path& dataFolder,
                                                  const EnvironmentReader& environment) {
    DeploymentSettings settings;
    std::vector<std::string> given;
    if (Status status = ReadFile(dataFolder / std::string(DEPLOYMENT_FILE_NAME), settings, given); !status)
        return status.GetError();
    for (const DeploymentSettingInfo& info : INFOS) {
        // Calling an empty std::function throws, so an empty reader is taken as an environment
        // with nothing set.
        std::optional<std::string> value = environment ? environment(info.variable) : std::nullopt;
        if (!value) continue;
        if (!HasDeploymentShape(info.setting, *value)) return BadShape(info.variable, info);
        settings.Set(info.setting, std::move(*value));
        // A setting found in both places is listed twice, as "bannerAdUnitId (file),
        // bannerAdUnitId (environment)"; the environment's value is the one in use.
        given.push_back(std::string(info.fileKey) + " (environment)");
    }
    // Nothing given is the ordinary desktop run and says nothing; a deployment says what it used.
    if (!given.empty()) {
        std::string names;
        for (const std::string& name : given) names += (names.empty() ? "" : ", ") + name;
        LogInfo("deployment settings: ", names, settings.UsesTestUnits() ? "; the rest use test units" : "");
    }
    return settings;
}

}  // namespace keldra::engine

#include "game/player/SettingsStoreUtil.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsText.h"

namespace keldra {
namespace {

// Read as the default of GetString: it cannot be Base64, so seeing it back means the key holds an
// integer, which the store has already reported in its own log line.
constexpr std::string_view HOLDS_ANOTHER_KIND = "\x01";

}  // namespace

void SettingsStoreUtil::SaveList(engine::SettingsStore& store, std::string_view key,
                                 const engine::Int32List& list) {
    store.SetString(key, engine::EncodeInt32List(list));
}

engine::Int32List SettingsStoreUtil::LoadList(engine::SettingsStore& store, std::string_view key,
                                              std::optional<engine::Int32List> defaultValue) {
    engine::Int32List fallback = defaultValue ? std::move(*defaultValue) : engine::Int32List();
    if (!store.HasKey(key)) return fallback;
    std::string text = store.GetString(key, HOLDS_ANOTHER_KIND);
    if (text == HOLDS_ANOTHER_KIND) return fallback;
    auto list = engine::DecodeInt32List(text);
    if (!list) {
        ReportDamaged(key, "holds an unreadable list (" + list.ErrorMessage() + ")");
        return fallback;
    }
    return std::move(list.Value());
}

int32_t SettingsStoreUtil::LoadInt(const engine::SettingsStore& store, std::string_view key,
                                   int32_t defaultValue, int32_t minimum, int32_t maximum) {
    int32_t value = store.GetInt(key, defaultValue);
    if (value >= minimum && value <= maximum) return value;
    ReportDamaged(key, "holds " + std::to_string(value) + ", outside " + std::to_string(minimum) + ".." +
                           std::to_string(maximum));
    return defaultValue;
}

void SettingsStoreUtil::ReportDamaged(std::string_view key, std::string_view problem,
                                      std::string_view outcome) {
    // The problem may quote the stored text, which can be long or hold line breaks.
    constexpr size_t PROBLEM_LIMIT = 240;
    std::string printable = engine::EscapeSettingText(problem.substr(0, PROBLEM_LIMIT));
    if (problem.size() > PROBLEM_LIMIT) printable += "...";
    engine::LogWarning("settings: key '", engine::ShortSettingText(key), "' ", printable, "; ", outcome);
}

}  // namespace keldra

#pragma once
// Lists kept under one key of the stored settings, as Base64 text of the binary list form
// (engine/platform/BinaryList.h). The bytes match what earlier builds of the game wrote, so their
// saves load here unchanged.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/platform/BinaryList.h"
#include "engine/store/SettingsStore.h"

namespace keldra {

class SettingsStoreUtil {
public:
    SettingsStoreUtil() = delete;

    static void SaveList(engine::SettingsStore& store, std::string_view key, const engine::Int32List& list);

    // The stored list; when the key is absent, `defaultValue` or else an empty list. A stored value
    // that is not a readable list (bad Base64, another kind of stream, an integer under the key)
    // gives the same fallback with one log line, so a damaged save never stops the game.
    static engine::Int32List LoadList(engine::SettingsStore& store, std::string_view key,
                                      std::optional<engine::Int32List> defaultValue = std::nullopt);

    // The stored integer; when it lies outside [minimum, maximum], `defaultValue` with one log line
    // (a value no build writes means the save was damaged or edited). An absent key, or a text
    // under it (the store reports that itself), gives `defaultValue`.
    static int32_t LoadInt(const engine::SettingsStore& store, std::string_view key, int32_t defaultValue,
                           int32_t minimum, int32_t maximum);

    // The one log line for a stored value that cannot be used, e.g.
    //   settings: key 'LAST_LOGIN_DATE' holds an unreadable date (...); the default is used
    static void ReportDamaged(std::string_view key, std::string_view problem,
                              std::string_view outcome = "the default is used");
};

}  // namespace keldra

#pragma once
// Where the game keeps what it writes: settings, analytics lines, notification schedules.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace keldra::engine {

inline constexpr std::string_view SETTINGS_FILE_NAME = "settings.db";
inline constexpr const char* DATA_FOLDER_VARIABLE = "KELDRA_DATA_DIR";

// The `--data-dir` value when given, else KELDRA_DATA_DIR when set and not empty, else the
// platform's per-user folder for this game (SDL_GetPrefPath). The folder is created when missing.
// When no folder can be made the path is still returned: opening the settings file there then
// fails with the path and the system's reason in its message.
std::filesystem::path ResolveDataFolder(std::optional<std::string> commandLineValue);

}  // namespace keldra::engine

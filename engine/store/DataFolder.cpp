#include "engine/store/DataFolder.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {

constexpr const char* PREF_ORGANIZATION = "Keldra";
constexpr const char* PREF_APPLICATION = "Keldra";

std::filesystem::path PreferencePath() {
    char* path = SDL_GetPrefPath(PREF_ORGANIZATION, PREF_APPLICATION);
    if (!path) {
        LogError("no data folder for the game (", SDL_GetError(), "); using the current folder");
        return ".";
    }
    std::filesystem::path folder(path);
    // SDL allocated the string, so SDL must free it, once the path holds its own copy.
    SDL_free(path);
    return folder;
}

std::filesystem::path ChooseFolder(std::optional<std::string> commandLineValue) {
    if (commandLineValue && !commandLineValue->empty()) return std::move(*commandLineValue);
    const char* fromEnvironment = std::getenv(DATA_FOLDER_VARIABLE);
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return PreferencePath();
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::optional<std::string> commandLineValue) {
    std::filesystem::path folder = ChooseFolder(std::move(commandLineValue));
    // SDL's folder ends in a separator; log lines and file names read better without it.
    if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (!error) folder = std::move(absolute);
    // A folder that cannot be made is said once, by the settings store that then fails to open its
    // file there and plays from memory; a second line here would only repeat it.
    std::filesystem::create_directories(folder, error);
    return folder;
}

}  // namespace keldra::engine

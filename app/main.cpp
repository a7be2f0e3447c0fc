// keldra: the game. The same game runs in a window or headless (fixed frame time, no window or
// audio device) for tests, benchmarks and replays.
#include <cstdio>
#include <string>
#include <vector>

#include <iostream>

#include "app/Headless.h"
#include "app/Lifecycle.h"
#include "app/Options.h"
#include "app/Window.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsDump.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto options = keldra::app::ParseOptions(arguments);
    if (!options) {
        std::fprintf(stderr, "keldra: %s\n%s", options.ErrorMessage().c_str(), keldra::app::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(keldra::app::Usage(), stdout);
        return 0;
    }
    if (options->dumpSettings) {
        auto file = keldra::engine::ResolveDataFolder(options->dataDir) /
                    std::string(keldra::engine::SETTINGS_FILE_NAME);
        keldra::engine::Status status = keldra::engine::DumpSettings(file, std::cout);
        if (!status) {
            std::fprintf(stderr, "keldra: %s\n", status.ErrorMessage().c_str());
            return 1;
        }
        return 0;
    }
    keldra::app::InstallQuitSignals();
    return options->headless ? keldra::app::RunHeadless(*options) : keldra::app::RunWindowed(*options);
}

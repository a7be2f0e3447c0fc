#include "app/Headless.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/store/DataFolder.h"

namespace keldra::app {

namespace {
constexpr double HEADLESS_FRAME_TIME = 1.0 / 60.0;
}

int RunHeadless(const Options& options) {
    if (options.seed) engine::SharedRandom().Seed(*options.seed);
    engine::Runtime runtime;
    auto settings = engine::SettingsStore::OpenFile(engine::ResolveDataFolder(options.dataDir) /
                                                    std::string(engine::SETTINGS_FILE_NAME));
    if (!settings) {
        std::fprintf(stderr, "keldra: %s\n", settings.ErrorMessage().c_str());
        return 1;
    }
    runtime.SetSettings(std::move(settings.Value()));
    if (engine::Status status = runtime.LoadScene(options.scene); !status) {
        std::fprintf(stderr, "keldra: %s\n", status.ErrorMessage().c_str());
        return 1;
    }
    int frames = options.frames >= 0 ? options.frames : HEADLESS_DEFAULT_FRAMES;
    int ran = 0;
    for (; ran < frames && !runtime.IsQuitRequested(); ++ran) runtime.Frame(HEADLESS_FRAME_TIME);
    runtime.NotifyQuit();
    std::printf("keldra: headless run of scene %s: %d frames, %.2f s game time, %zu objects\n",
                runtime.GetScene().Name().c_str(), ran, runtime.GetTime().GameTime(),
                runtime.GetScene().ObjectCount());
    return 0;
}

}  // namespace keldra::app

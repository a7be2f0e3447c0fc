#pragma once
// The command line of the keldra program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace keldra::app {

struct Options {
    bool headless = false;
    bool dumpSettings = false;
    bool help = false;
    int frames = -1;  // headless: frames to run (default HEADLESS_DEFAULT_FRAMES); window: until closed
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;  // null: KELDRA_CONTENT_DIR, beside the program, the source tree
    std::optional<std::string> screenshot;
    std::optional<std::string> inputScript;
    std::optional<std::string> renderer;  // "software" or "gpu"
    std::string scene = "Main";
    int stage = 0;                   // --stage N: open level N on the stage bench
    bool solution = false;           // --solution: play the stage's stored solution
    std::optional<std::string> ads;  // --ads: the simulated advert service's settings
    bool debugTools = false;         // --debug-tools: the debug buttons and the capture finger
};

constexpr int HEADLESS_DEFAULT_FRAMES = 600;

engine::Result<Options> ParseOptions(const std::vector<std::string>& arguments);
const char* Usage();

}  // namespace keldra::app

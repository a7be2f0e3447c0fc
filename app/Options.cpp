/*
 * Turns the command line into an Options value, or into an Error for the first argument it cannot
 * accept. ParseOptions walks the arguments once from left to right; an option that needs a value
 * takes the next argument, and numbers go through ParseNumber. A repeated option keeps its last
 * value. The rule that joins two options is checked after the walk, when their order no longer
 * matters.
 */
#include "app/Options.h"

#include <charconv>

namespace keldra::app {

namespace {
// Accepts text only if std::from_chars reads all of it: "12" passes, while "12x", " 12", "+12" and
// empty text fail, as does a number too large for the type. For an unsigned type "-1" fails as
// well.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [position, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && position == end;
}
}  // namespace

// Printed to stdout for --help and to stderr after a parse error. The defaults quoted here are
// plain text, so the 600 has to be kept in step with HEADLESS_DEFAULT_FRAMES.
const char* Usage() {
    return "usage: keldra [options]\n"
           "  --headless            run without window or audio at a fixed 1/60 s frame time\n"
           "  --frames N            frames to run (headless default 600)\n"
           "  --seed S              seed the shared random numbers\n"
           "  --data-dir DIR        where saves live (also KELDRA_DATA_DIR)\n"
           "  --content-dir DIR     where the game's content is (also KELDRA_CONTENT_DIR; default\n"
           "                        the content folder beside the program, else the source tree)\n"
           "  --dump-settings       print every stored setting (key, type, value) and exit\n"
           "  --scene NAME          scene to start (default Main)\n"
           "  --stage N             open level N on the stage bench (R restarts, Space holds)\n"
           "  --solution            with --stage: play the stage's stored solution\n"
           "  --input FILE          play an input script (headless)\n"
           "  --screenshot FILE     save the last frame as PNG\n"
           "  --renderer software|gpu  force a renderer (default: chosen for the machine)\n"
           "  --ads SETTINGS        simulated adverts, e.g. fill=0.5,delay=2,fail=show (also KELDRA_ADS)\n"
           "  --debug-tools         show the debug buttons and the capture finger (D opens its settings)\n";
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves the loop's own i forward, so the value is not read again as an option. False means
        // the option was the last argument.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--dump-settings") {
            options.dumpSettings = true;
        } else if (argument == "--help" || argument == "-h") {
            // Does not end the walk: a bad argument after --help is still an error.
            options.help = true;
        } else if (argument == "--frames") {
            // Negative counts are refused because -1 in options.frames stands for "not given":
            // --frames -5 is an error, --frames 0 is not.
            if (!value(text) || !ParseNumber(text, options.frames) || options.frames < 0)
                return engine::Error{"--frames needs a whole number of frames (0 or more)"};
        } else if (argument == "--seed") {
            uint64_t seed = 0;
            if (!value(text) || !ParseNumber(text, seed)) return engine::Error{"--seed needs a whole number"};
            options.seed = seed;
        } else if (argument == "--data-dir") {
            if (!value(text) || text.empty()) return engine::Error{"--data-dir needs a folder"};
            options.dataDir = text;
        } else if (argument == "--content-dir") {
            if (!value(text) || text.empty()) return engine::Error{"--content-dir needs a folder"};
            options.contentDir = text;
        } else if (argument == "--scene") {
            if (!value(text) || text.empty()) return engine::Error{"--scene needs a scene name"};
            options.scene = text;
        } else if (argument == "--stage") {
            if (!value(text) || !ParseNumber(text, options.stage) || options.stage < 1)
                return engine::Error{"--stage needs a level number (1 or more)"};
            // Replaces the scene name, so the later of --scene and --stage decides which scene
            // opens.
            options.scene = "StageBench";
        } else if (argument == "--ads") {
            if (!value(text)) return engine::Error{"--ads needs settings such as fill=0.5,delay=2"};
            options.ads = text;
        } else if (argument == "--debug-tools") {
            options.debugTools = true;
        } else if (argument == "--solution") {
            options.solution = true;
        } else if (argument == "--input") {
            if (!value(text) || text.empty()) return engine::Error{"--input needs an input script file"};
            options.inputScript = text;
        } else if (argument == "--screenshot") {
            if (!value(text) || text.empty()) return engine::Error{"--screenshot needs a file name"};
            options.screenshot = text;
        } else if (argument == "--renderer") {
            // RunWindowed dereferences the parsed renderer choice without a test and relies on
            // this check.
            if (!value(text) || (text != "software" && text != "gpu"))
                return engine::Error{"--renderer takes software or gpu"};
            options.renderer = text;
        } else {
            return engine::Error{"unknown option '" + argument + "'"};
        }
    }
    // --stage refuses values below 1, so 0 means it was not given. Testing after the loop lets
    // --solution come before --stage.
    if (options.solution && options.stage == 0) return engine::Error{"--solution goes with --stage N"};
    return options;
}

}  // namespace keldra::app

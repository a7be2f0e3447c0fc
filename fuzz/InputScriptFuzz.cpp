// Input scripts given to a headless run: a script that loads plays through to its last frame, and
// a bad one is an error naming the file.
#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "fuzz/support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace keldra;
    constexpr std::string_view FILE_LABEL = "fuzz/input.json";
    auto script = engine::ParseInputScript(fuzz::AsText(data, size), FILE_LABEL);
    if (!script) {
        fuzz::RequireCleanError(script.ErrorMessage(), FILE_LABEL);
        return 0;
    }
    // Played frame by frame as a headless run would (short scripts only, to keep each run quick).
    constexpr int64_t MAX_PLAYED_FRAMES = 600;
    if (script->LastFrame() >= MAX_PLAYED_FRAMES) return 0;
    engine::InputSystem system;
    auto& source = system.SetSource(std::make_unique<engine::ScriptInputSource>(std::move(script.Value())));
    for (int64_t frame = 0; frame <= source.LastFrame() + 1; ++frame) system.PollInput();
    fuzz::Require(source.IsFinished(), "every event of a script is played");
    return 0;
}

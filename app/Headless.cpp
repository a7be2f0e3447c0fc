/*
 * Plays the start scene for a limited number of frames at a constant time step, drawing into an
 * offscreen display. Input comes from a script if one is given. Each pass checks for a quit signal
 * and then runs one frame; afterwards come the optional screenshot, the quit listeners with the
 * final save, and the summary line.
 */
#include "app/Headless.h"

#include <cstdio>

#include "app/GameHost.h"
#include "app/Lifecycle.h"
#include "engine/core/ContentRoot.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/render/OffscreenDisplay.h"

namespace keldra::app {

namespace {
constexpr double HEADLESS_FRAME_TIME = 1.0 / 60.0;

int Fail(const std::string& message) {
    std::fprintf(stderr, "keldra: %s\n", message.c_str());
    return 1;
}
}  // namespace

int RunHeadless(const Options& options) {
    HostSetup setup;
    if (options.inputScript) {
        auto script = engine::LoadInputScript(*options.inputScript);
        if (!script) return Fail(script.ErrorMessage());
        setup.input = std::make_unique<engine::ScriptInputSource>(std::move(script.Value()));
    }
    // The fonts are needed before the host exists, so the root is resolved here; passing it on
    // spares Build a second lookup.
    auto contentRoot = engine::ResolveContentRoot(options.contentDir);
    if (!contentRoot) return Fail(contentRoot.ErrorMessage());
    setup.contentRoot = contentRoot.Value();
    // Drawing costs little offscreen, and a headless run then exercises the same renderer.
    engine::OffscreenOptions displayOptions;
    displayOptions.painter.fontFolder = setup.contentRoot / "fonts";
    auto display = engine::OffscreenDisplay::Create(displayOptions);
    if (!display) return Fail(display.ErrorMessage());
    setup.display = display.Value().get();
    setup.screenSize = {540, 960};
    setup.speakers = false;

    // Declared after display and so destroyed before it, because the host only borrows the
    // display.
    auto host = GameHost::Create(options, std::move(setup));
    if (!host) return Fail(host.ErrorMessage());
    engine::Runtime& runtime = host.Value()->GetRuntime();

    // --frames 0 is kept and runs no frame. The unset value -1 picks the default: 600 frames, or
    // 10 seconds at 1/60 s each.
    int frames = options.frames >= 0 ? options.frames : HEADLESS_DEFAULT_FRAMES;
    int ran = 0;
    LifecycleEvents lifecycle(runtime);
    for (; ran < frames && !runtime.IsQuitRequested(); ++ran) {
        lifecycle.CheckSignals();
        // Leaves before ++ran, so ran counts finished frames: a signal seen ahead of the fourth
        // frame gives 3.
        if (runtime.IsQuitRequested()) break;
        runtime.Frame(HEADLESS_FRAME_TIME);
    }
    if (options.screenshot) {
        if (engine::Status status = display.Value()->SaveScreenshot(*options.screenshot); !status)
            return Fail(status.ErrorMessage());
    }
    lifecycle.Finish();
    std::printf("keldra: headless run of scene %s: %d frames, %.2f s game time, %zu objects\n",
                runtime.GetScene().Name().c_str(), ran, runtime.GetTime().GameTime(),
                runtime.GetScene().ObjectCount());
    return 0;
}

}  // namespace keldra::app

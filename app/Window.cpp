/*
 * Runs the game in an SDL window in real time. RunWindowed checks that a visible display exists,
 * opens the window and builds the host around it, then loops: drain the events, look for a quit
 * signal, run a frame with the measured time, and sleep if the window has no vsync. The
 * letterboxed area feeds both the host's screen size and the input mapping, so a resize has to
 * update the two together. After the loop come the optional screenshot and the final quit notice.
 */
#include "app/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "app/GameHost.h"
#include "app/Lifecycle.h"
#include "engine/core/ContentRoot.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/WindowDisplay.h"

namespace keldra::app {

namespace {
constexpr const char* HEADLESS_HINT = "run with --headless to play without a display";

int Fail(const std::string& message) {
    std::fprintf(stderr, "keldra: %s\n", message.c_str());
    return 1;
}

// Without a display SDL falls back to drivers that draw nowhere ("offscreen", "dummy"), and a
// game that nobody can see would run on as if it had hung.
engine::Status CheckRealDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return engine::Error{std::string("no display to open the window on (") + SDL_GetError() + "); " +
                             HEADLESS_HINT};
    const char* driver = SDL_GetCurrentVideoDriver();
    // Copied before the subsystem shuts down, since the string behind driver belongs to SDL.
    std::string name = driver != nullptr ? driver : "";
    // The window takes a start of its own; this one only asked.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (name == "offscreen" || name == "dummy" || name.empty())
        return engine::Error{"no display to open the window on (SDL's video driver is '" + name + "'); " +
                             HEADLESS_HINT};
    return {};
}

// The input maps window coordinates into the letterboxed game area.
engine::GameViewport ViewportOf(const engine::WindowDisplay& display) {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(display.NativeWindow(), &windowWidth, &windowHeight);
    SDL_GetWindowSizeInPixels(display.NativeWindow(), &outputWidth, &outputHeight);
    // Viewport() is in output pixels; mouse events come in window units (they differ on high-DPI).
    float toWindow =
        outputWidth > 0 ? static_cast<float>(windowWidth) / static_cast<float>(outputWidth) : 1.0f;
    // Position and size are converted to window units, while gameWidth and gameHeight stay in
    // output pixels, the unit of the host's screen size. With a window 540 units wide and an
    // output of 1080 pixels, toWindow is 0.5: an area 1080 wide gets a width of 540 and a
    // gameWidth of 1080.
    engine::ViewportRect area = display.Viewport();
    engine::GameViewport viewport;
    viewport.windowWidth = static_cast<float>(windowWidth);
    viewport.windowHeight = static_cast<float>(windowHeight);
    viewport.x = static_cast<float>(area.x) * toWindow;
    viewport.y = static_cast<float>(area.y) * toWindow;
    viewport.width = static_cast<float>(area.width) * toWindow;
    viewport.height = static_cast<float>(area.height) * toWindow;
    viewport.gameWidth = static_cast<float>(area.width);
    viewport.gameHeight = static_cast<float>(area.height);
    return viewport;
}
// What the window shows now, as PNG: the window's own pixels when drawing in software, the
// renderer's output otherwise.
engine::Status SaveWindowScreenshot(const engine::WindowDisplay& display, const std::string& path) {
    SDL_Window* native = display.NativeWindow();
    SDL_Surface* shot = nullptr;
    if (display.IsSoftware()) {
        // This surface belongs to the window and must not be freed here; the converted copy in
        // shot is separate and is freed after saving.
        SDL_Surface* surface = SDL_GetWindowSurface(native);
        if (surface != nullptr) shot = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    } else if (SDL_Renderer* renderer = SDL_GetRenderer(native)) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (shot != nullptr &&
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
            // A failed read shares the error exit below, which frees nothing, so the surface has
            // to be released here.
            SDL_FreeSurface(shot);
            shot = nullptr;
        }
    }
    if (shot == nullptr) return engine::Error{path + ": could not read the window (" + SDL_GetError() + ")"};
    int saved = IMG_SavePNG(shot, path.c_str());
    SDL_FreeSurface(shot);
    if (saved != 0) return engine::Error{path + ": could not save the screenshot (" + IMG_GetError() + ")"};
    return {};
}
}  // namespace

int RunWindowed(const Options& options) {
    engine::SdlInputSource::DisableEventEmulation();
    auto contentRoot = engine::ResolveContentRoot(options.contentDir);
    if (!contentRoot) return Fail(contentRoot.ErrorMessage());
    engine::WindowOptions windowOptions;
    windowOptions.painter.fontFolder = contentRoot.Value() / "fonts";
    // ParseOptions lets only software and gpu through, which is why the result is dereferenced
    // without a test.
    if (options.renderer) windowOptions.renderer = *engine::ParseRendererChoice(*options.renderer);
    if (engine::Status shown = CheckRealDisplay(); !shown) return Fail(shown.ErrorMessage());
    auto display = engine::WindowDisplay::Create(windowOptions);
    if (!display) return Fail(display.ErrorMessage() + "; " + HEADLESS_HINT);
    engine::WindowDisplay& window = *display.Value();
    window.BeginFrame();  // settles the letterbox before the first layout
    window.EndFrame();

    auto inputSource = std::make_unique<engine::SdlInputSource>();
    // The pointer is moved into setup below, but the loop still has to pass events and viewports
    // to the source. Moving a unique_ptr leaves the object where it is, so this reference stays
    // good while its new owner keeps it.
    engine::SdlInputSource& sdlInput = *inputSource;
    HostSetup setup;
    setup.contentRoot = contentRoot.Value();
    // Borrowed by the host: display is declared before created, so the host is destroyed first.
    setup.display = &window;
    setup.screenSize = {static_cast<float>(window.Viewport().width),
                        static_cast<float>(window.Viewport().height)};
    setup.speakers = true;
    setup.input = std::move(inputSource);
    auto created = GameHost::Create(options, std::move(setup));
    if (!created) return Fail(created.ErrorMessage());
    GameHost& host = *created.Value();
    engine::Runtime& runtime = host.GetRuntime();
    sdlInput.SetViewport(ViewportOf(window));

    LifecycleEvents lifecycle(runtime);
    uint64_t frequency = SDL_GetPerformanceFrequency();
    // The clock starts after the host is built, so loading time does not count towards the first
    // frame.
    uint64_t previous = SDL_GetPerformanceCounter();
    // A negative options.frames means no limit; the loop then ends only when a quit is requested.
    for (int frame = 0; !runtime.IsQuitRequested() && (options.frames < 0 || frame < options.frames);
         ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            lifecycle.Handle(event);
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // An empty frame settles the new letterbox before Viewport() is read. This happens
                // ahead of HandleEvent, so events later in the queue are already mapped with the
                // new area.
                window.BeginFrame();
                window.EndFrame();
                sdlInput.SetViewport(ViewportOf(window));
                host.SetScreenSize({static_cast<float>(window.Viewport().width),
                                    static_cast<float>(window.Viewport().height)});
            }
            sdlInput.HandleEvent(event);
        }
        lifecycle.CheckSignals();
        uint64_t now = SDL_GetPerformanceCounter();
        // Spans the start of one pass's frame to the start of the next, so time slept below is
        // part of it.
        double elapsed = static_cast<double>(now - previous) / static_cast<double>(frequency);
        previous = now;
        runtime.Frame(elapsed);
        // Without vsync the loop paces itself to the target frame rate.
        if (!window.HasVsync()) {
            // The lower limit of 1 keeps a target rate of 0 from dividing by zero and a negative
            // one from giving a negative budget.
            double budget = 1.0 / std::max(1, runtime.GetTime().TargetFrameRate());
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            // At a target of 60 the budget is about 16.67 ms; after 5 ms of work the remaining
            // 11.67 ms is cut to a wait of 11. The test keeps a negative remainder from being cast
            // to an unsigned number.
            if (spent < budget) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000.0));
        }
    }
    if (options.screenshot) {
        if (engine::Status status = SaveWindowScreenshot(window, *options.screenshot); !status)
            return Fail(status.ErrorMessage());
    }
    // Does nothing if a terminating event has already run it.
    lifecycle.Finish();
    return 0;
}

}  // namespace keldra::app

/*
 * Opens an SDL window, settles how it is drawn into, and keeps a centred viewport of fixed aspect
 * with black bars around it. Create makes the choice once: an SDL renderer, or a software path
 * where the painter works on the window's surface or on a staging copy. BeginFrame then measures
 * the output again and points the painter at the viewport, and EndFrame presents the result. The
 * point mapping functions use the output size and viewport stored by the latest UpdateViewport.
 */
#include "engine/render/WindowDisplay.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER, without pulling in GL headers

bool HasAcceleratedDeviceNode() {
#ifdef __linux__
    // No render node means no GPU driver: GL would be emulated on the CPU. Knowing this up
    // front avoids loading the GL stack at all, which is most of its memory.
    std::error_code error;
    // With an error code passed in, a missing /dev/dri yields an empty range instead of an
    // exception, so the loop is skipped and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    // No such check exists on other platforms, so the decision is left to the GL probe.
    return true;
#endif
}

// Opens a throwaway GL context to read which rasteriser GL would use.
std::string ProbeGlRendererName() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // An empty name stands for every failure in here, whether of the window, the context or the
    // function lookup, and ResolveAutomatic treats it as having no GPU.
    if (probe == nullptr) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        // Looked up at run time, so nothing here links against GL; it needs the context that
        // SDL_GL_CreateContext has just made current.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString != nullptr) {
            if (const unsigned char* text = getString(GL_RENDERER_NAME))
                name = reinterpret_cast<const char*>(text);
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);  // also unloads the GL library it loaded
    return name;
}

// The tests run from cheap to costly: an environment variable, a folder listing, then a real GL
// context. The variable counts as unset when it is empty or "0". SDL video must already be running
// for the probe, which is why Create starts it first.
RendererChoice ResolveAutomatic() {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        forced != nullptr && *forced != '\0' && std::string_view(forced) != "0") {
        return RendererChoice::SOFTWARE;
    }
    if (!HasAcceleratedDeviceNode()) return RendererChoice::SOFTWARE;
    const std::string glName = ProbeGlRendererName();
    if (glName.empty() || IsSoftwareGlRenderer(glName)) {
        LogInfo("display: GL renderer '", glName, "' is not a GPU; using the software renderer");
        return RendererChoice::SOFTWARE;
    }
    return RendererChoice::GPU;
}

}  // namespace

std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
    if (text == "auto") return RendererChoice::AUTO;
    if (text == "software") return RendererChoice::SOFTWARE;
    if (text == "gpu") return RendererChoice::GPU;
    return std::nullopt;
}

ViewportRect LetterboxRect(int outputWidth, int outputHeight, int aspectWidth, int aspectHeight) {
    // Sizes of zero or less give an empty rectangle, which also keeps the divisions below away
    // from zero.
    if (outputWidth <= 0 || outputHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return {};
    // Compare in integers so the exact aspect fills the output with no one-pixel bar.
    const long long wide = static_cast<long long>(outputWidth) * aspectHeight;
    const long long tall = static_cast<long long>(outputHeight) * aspectWidth;
    ViewportRect rect;
    // The cross products compare both ratios without dividing. For a 1920x1080 output and 9:16,
    // wide is 1920 * 16 = 30720 and tall is 1080 * 9 = 9720, so the height stays 1080, the width
    // is 607.5 rounded to 608, and x becomes (1920 - 608) / 2 = 656.
    if (wide > tall) {  // bars left and right
        rect.height = outputHeight;
        rect.width =
            static_cast<int>(std::lround(static_cast<double>(outputHeight) * aspectWidth / aspectHeight));
    } else {  // bars above and below (or none)
        rect.width = outputWidth;
        rect.height =
            static_cast<int>(std::lround(static_cast<double>(outputWidth) * aspectHeight / aspectWidth));
    }
    // Integer halves: when the remainder is odd, the right or lower bar is one pixel larger.
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

bool IsSoftwareGlRenderer(std::string_view name) {
    // The search is case-sensitive, hence the two spellings of "software".
    for (std::string_view marker : {"llvmpipe", "softpipe", "Software", "software", "SWR", "GDI Generic"}) {
        if (name.find(marker) != std::string_view::npos) return true;
    }
    return false;
}

Result<std::unique_ptr<WindowDisplay>> WindowDisplay::Create(WindowOptions options) {
    // Built first so that each early return below runs the destructor, which releases just what
    // has been set up by then.
    std::unique_ptr<WindowDisplay> display(new WindowDisplay());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error{std::string("display: no video: ") + SDL_GetError()};
    // Set only after success, so the destructor does not quit a subsystem that this display failed
    // to start.
    display->m_VideoStarted = true;

    const RendererChoice choice =
        options.renderer == RendererChoice::AUTO ? ResolveAutomatic() : options.renderer;
    // The window's framebuffer must be plain memory; SDL would otherwise put it on a GL
    // texture, bringing back the emulated GL this choice avoids.
    if (choice == RendererChoice::SOFTWARE) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    display->m_Window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (display->m_Window == nullptr) return Error{std::string("display: no window: ") + SDL_GetError()};

    if (choice == RendererChoice::GPU) {
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        // A null renderer is not fatal: the software branch below takes over, even when the GPU
        // was asked for explicitly.
        display->m_Renderer = SDL_CreateRenderer(display->m_Window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (display->m_Renderer == nullptr)
            LogWarning("display: no GPU renderer (", SDL_GetError(), "); drawing in software");
    }
    if (display->m_Renderer != nullptr) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(display->m_Renderer, &info);
        display->m_RendererName = info.name;
        // Read back from the renderer, because asking for vsync does not guarantee getting it.
        display->m_Vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        display->m_Painter = std::make_unique<SdlPainter>(display->m_Renderer, std::move(options.painter));
    } else {
        // Needed again for the fallback from a failed GPU renderer, where the earlier hint was
        // skipped. It has to be in place before the first SDL_GetWindowSurface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        display->m_Software = true;
        display->m_RendererName = "software";
        SDL_Surface* target = display->SoftwareTarget();
        if (target == nullptr) return Error{std::string("display: no window framebuffer: ") + SDL_GetError()};
        display->m_Painter = std::make_unique<SdlPainter>(target, std::move(options.painter));
    }
    LogInfo("display: ", options.width, "x", options.height, " window drawn by '", display->m_RendererName,
            "'");
    display->UpdateViewport();
    // The game's screen size is known before the first frame (cameras map input with it).
    const ViewportRect& area = display->m_Viewport;
    if (display->m_Software) {
        display->m_Painter->SetSurface(display->SoftwareTarget(), area.x, area.y, area.width, area.height);
    } else {
        display->m_Painter->SetTargetSize(area.width, area.height);
    }
    return display;
}

// Callers ask for the target each time instead of keeping the pointer, since a resize replaces the
// window's surface and the staging surface alike. The result is null when SDL has no surface to
// give.
SDL_Surface* WindowDisplay::SoftwareTarget() {
    SDL_Surface* window = SDL_GetWindowSurface(m_Window);  // replaced by SDL after a resize
    if (window == nullptr) return nullptr;
    const bool direct = window->format->BytesPerPixel == 4 && window->format->Rmask == 0x00FF0000u &&
                        window->format->Gmask == 0x0000FF00u && window->format->Bmask == 0x000000FFu;
    if (direct) return window;
    // Draw into 32-bit pixels and let SDL convert them once a frame.
    if (m_Staging == nullptr || m_Staging->w != window->w || m_Staging->h != window->h) {
        if (m_Staging != nullptr) SDL_FreeSurface(m_Staging);
        m_Staging = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    return m_Staging;
}

// Released in reverse order of creation: the painter was built on the renderer or surface, the
// renderer on the window, and the video subsystem carries them all.
WindowDisplay::~WindowDisplay() {
    m_Painter.reset();
    if (m_Staging != nullptr) SDL_FreeSurface(m_Staging);
    if (m_Renderer != nullptr) SDL_DestroyRenderer(m_Renderer);
    if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
    if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// If the software path has no target, the previous output size stays in force. Before the first
// success that size is zero, which LetterboxRect turns into an empty viewport.
void WindowDisplay::UpdateViewport() {
    if (m_Renderer != nullptr) {
        SDL_GetRendererOutputSize(m_Renderer, &m_OutputWidth, &m_OutputHeight);
    } else if (SDL_Surface* target = SoftwareTarget()) {
        m_OutputWidth = target->w;
        m_OutputHeight = target->h;
    }
    m_Viewport = LetterboxRect(m_OutputWidth, m_OutputHeight, ASPECT_WIDTH, ASPECT_HEIGHT);
}

// Runs after UpdateViewport, which may have replaced the staging surface, so the painter is given
// the current one before it draws.
void WindowDisplay::BeginSoftwareFrame() {
    SDL_Surface* target = SoftwareTarget();
    if (target == nullptr) return;
    // Only the bars are painted black; the game paints its own area.
    const ViewportRect& v = m_Viewport;
    // Left, right, top, bottom. An 800x960 output has a 540x960 viewport at x = 130, so the first
    // two bars are 130 wide, while the other two have height 0 and are skipped.
    const ViewportRect bars[4] = {{0, 0, v.x, m_OutputHeight},
                                  {v.x + v.width, 0, m_OutputWidth - v.x - v.width, m_OutputHeight},
                                  {v.x, 0, v.width, v.y},
                                  {v.x, v.y + v.height, v.width, m_OutputHeight - v.y - v.height}};
    for (const ViewportRect& bar : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        m_Painter->SetSurface(target, bar.x, bar.y, bar.width, bar.height);
        m_Painter->Clear(Color::Black());
    }
    // Must come last, because the loop leaves the painter confined to a bar.
    m_Painter->SetSurface(target, m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
}

void WindowDisplay::BeginFrame() {
    UpdateViewport();
    if (m_Renderer == nullptr) {
        BeginSoftwareFrame();
        return;
    }
    // SDL keeps the viewport and clip rectangle from one frame to the next, so both are reset
    // before the new frame.
    SDL_RenderSetViewport(m_Renderer, nullptr);
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);  // the bars
    // From here on SDL offsets drawing by the viewport, so the painter needs only a size; the
    // software path has to pass the position too.
    const SDL_Rect area{m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height};
    SDL_RenderSetViewport(m_Renderer, &area);
    m_Painter->SetTargetSize(m_Viewport.width, m_Viewport.height);
}

void WindowDisplay::EndFrame() {
    if (m_Renderer != nullptr) {
        SDL_RenderPresent(m_Renderer);
        return;
    }
    // The blit converts the staging pixels to the window's format and must precede the update that
    // shows them.
    if (m_Staging != nullptr) {
        if (SDL_Surface* window = SDL_GetWindowSurface(m_Window))
            SDL_BlitSurface(m_Staging, nullptr, window, nullptr);
    }
    SDL_UpdateWindowSurface(m_Window);
}

// Window coordinates and output pixels can differ on high-DPI screens, so the point is first
// reduced to a 0..1 position, which holds for both.
Vec2 WindowDisplay::WindowToScreen(Vec2 windowPoint) const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    return NormalizedToScreen(
        {windowPoint.x / static_cast<float>(windowWidth), windowPoint.y / static_cast<float>(windowHeight)});
}

// Removes the bar offset and flips y. With an 800x960 output and the viewport at x = 130, the
// point (0.5, 0.25) is output pixel (400, 240) and becomes (400 - 130, 960 - 240) = (270, 720).
Vec2 WindowDisplay::NormalizedToScreen(Vec2 normalizedPoint) const {
    const float outputX = normalizedPoint.x * static_cast<float>(m_OutputWidth);
    const float outputY = normalizedPoint.y * static_cast<float>(m_OutputHeight);
    return {outputX - static_cast<float>(m_Viewport.x),
            static_cast<float>(m_Viewport.y + m_Viewport.height) - outputY};
}

}  // namespace keldra::engine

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
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    return true;
#endif
}

// Opens a throwaway GL context to read which rasteriser GL would use.
std::string ProbeGlRendererName() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString != nullptr) {
            if (const unsigned char* text = getString(GL_RENDERER_NAME)) name = reinterpret_cast<const char*>(text);
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);  // also unloads the GL library it loaded
    return name;
}

RendererChoice ResolveAutomatic() {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced != nullptr && *forced != '\0' &&
                                                                   std::string_view(forced) != "0") {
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

int SoftwareDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software") return i;
    }
    return -1;
}

}  // namespace

std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
    if (text == "auto") return RendererChoice::AUTO;
    if (text == "software") return RendererChoice::SOFTWARE;
    if (text == "gpu") return RendererChoice::GPU;
    return std::nullopt;
}

ViewportRect LetterboxRect(int outputWidth, int outputHeight, int aspectWidth, int aspectHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return {};
    // Compare in integers so the exact aspect fills the output with no one-pixel bar.
    const long long wide = static_cast<long long>(outputWidth) * aspectHeight;
    const long long tall = static_cast<long long>(outputHeight) * aspectWidth;
    ViewportRect rect;
    if (wide > tall) {  // bars left and right
        rect.height = outputHeight;
        rect.width = static_cast<int>(std::lround(static_cast<double>(outputHeight) * aspectWidth / aspectHeight));
    } else {  // bars above and below (or none)
        rect.width = outputWidth;
        rect.height = static_cast<int>(std::lround(static_cast<double>(outputWidth) * aspectHeight / aspectWidth));
    }
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

bool IsSoftwareGlRenderer(std::string_view name) {
    for (std::string_view marker : {"llvmpipe", "softpipe", "Software", "software", "SWR", "GDI Generic"}) {
        if (name.find(marker) != std::string_view::npos) return true;
    }
    return false;
}

Result<std::unique_ptr<WindowDisplay>> WindowDisplay::Create(WindowOptions options) {
    std::unique_ptr<WindowDisplay> display(new WindowDisplay());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("display: no video: ") + SDL_GetError()};
    display->m_VideoStarted = true;

    const RendererChoice choice =
        options.renderer == RendererChoice::AUTO ? ResolveAutomatic() : options.renderer;
    // The software renderer's window surface must be a plain framebuffer; SDL would otherwise
    // put it on a GL texture, bringing back the emulated GL this choice avoids.
    if (choice == RendererChoice::SOFTWARE) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    display->m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.width, options.height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (display->m_Window == nullptr) return Error{std::string("display: no window: ") + SDL_GetError()};

    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (choice == RendererChoice::GPU) {
        display->m_Renderer = SDL_CreateRenderer(display->m_Window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (display->m_Renderer == nullptr)
            LogWarning("display: no GPU renderer (", SDL_GetError(), "); using the software renderer");
    }
    if (display->m_Renderer == nullptr) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        display->m_Renderer = SDL_CreateRenderer(display->m_Window, SoftwareDriverIndex(), SDL_RENDERER_SOFTWARE | vsync);
    }
    if (display->m_Renderer == nullptr) return Error{std::string("display: no renderer: ") + SDL_GetError()};

    SDL_RendererInfo info;
    SDL_GetRendererInfo(display->m_Renderer, &info);
    display->m_RendererName = info.name;
    display->m_Software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || display->m_RendererName == "software";
    LogInfo("display: ", options.width, "x", options.height, " window on the '", display->m_RendererName,
            "' renderer");
    display->m_Painter = std::make_unique<SdlPainter>(display->m_Renderer, std::move(options.painter));
    display->UpdateViewport();
    return display;
}

WindowDisplay::~WindowDisplay() {
    m_Painter.reset();
    if (m_Renderer != nullptr) SDL_DestroyRenderer(m_Renderer);
    if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
    if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowDisplay::UpdateViewport() {
    SDL_GetRendererOutputSize(m_Renderer, &m_OutputWidth, &m_OutputHeight);
    m_Viewport = LetterboxRect(m_OutputWidth, m_OutputHeight, ASPECT_WIDTH, ASPECT_HEIGHT);
}

void WindowDisplay::BeginFrame() {
    UpdateViewport();
    SDL_RenderSetViewport(m_Renderer, nullptr);
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);  // the bars
    const SDL_Rect area{m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height};
    SDL_RenderSetViewport(m_Renderer, &area);
    m_Painter->SetTargetSize(m_Viewport.width, m_Viewport.height);
}

void WindowDisplay::EndFrame() { SDL_RenderPresent(m_Renderer); }

Vec2 WindowDisplay::WindowToScreen(Vec2 windowPoint) const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    return NormalizedToScreen({windowPoint.x / static_cast<float>(windowWidth),
                               windowPoint.y / static_cast<float>(windowHeight)});
}

Vec2 WindowDisplay::NormalizedToScreen(Vec2 normalizedPoint) const {
    const float outputX = normalizedPoint.x * static_cast<float>(m_OutputWidth);
    const float outputY = normalizedPoint.y * static_cast<float>(m_OutputHeight);
    return {outputX - static_cast<float>(m_Viewport.x),
            static_cast<float>(m_Viewport.y + m_Viewport.height) - outputY};
}

}  // namespace keldra::engine

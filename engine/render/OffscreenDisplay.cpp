/*
 * Draws into a 32-bit SDL surface in memory, with the painter working either directly on the
 * surface or through an SDL software renderer bound to it. SDL can hold back a renderer's
 * commands, so they are flushed at the end of a frame and before pixels are read or saved. The
 * object owns the surface and the optional renderer from construction on.
 */
#include "engine/render/OffscreenDisplay.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace keldra::engine {

Result<std::unique_ptr<OffscreenDisplay>> OffscreenDisplay::Create(OffscreenOptions options) {
    if (options.width <= 0 || options.height <= 0 || options.width > MAX_SIDE || options.height > MAX_SIDE) {
        return Error{"offscreen display: size " + std::to_string(options.width) + "x" +
                     std::to_string(options.height) + " is not between 1 and " + std::to_string(MAX_SIDE)};
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return Error{std::string("offscreen display: no surface: ") + SDL_GetError()};
    SDL_Renderer* renderer = nullptr;
    if (options.throughSdlRenderer) {
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer == nullptr) {
            // No display exists yet to own the surface, so this path has to free it itself.
            SDL_FreeSurface(surface);
            return Error{std::string("offscreen display: no software renderer: ") + SDL_GetError()};
        }
    }
    return std::unique_ptr<OffscreenDisplay>(
        new OffscreenDisplay(surface, renderer, std::move(options.painter)));
}

OffscreenDisplay::OffscreenDisplay(SDL_Surface* surface, SDL_Renderer* renderer, SdlPainterOptions options)
    : m_Surface(surface),
      m_Renderer(renderer),
      m_Painter(renderer != nullptr ? std::make_unique<SdlPainter>(renderer, std::move(options))
                                    : std::make_unique<SdlPainter>(surface, std::move(options))) {
    m_Painter->SetTargetSize(surface->w, surface->h);
    // Gives the surface a defined content, so a read before the first frame finds black.
    m_Painter->Clear(Color::Black());
}

void OffscreenDisplay::Flush() {
    if (m_Renderer != nullptr) SDL_RenderFlush(m_Renderer);
}

OffscreenDisplay::~OffscreenDisplay() {
    // Members are normally destroyed after this body, when the renderer and surface would be gone
    // already, so the painter that uses them is released first.
    m_Painter.reset();
    if (m_Renderer != nullptr) SDL_DestroyRenderer(m_Renderer);
    SDL_FreeSurface(m_Surface);
}

void OffscreenDisplay::EndFrame() {
    Flush();
}

int OffscreenDisplay::Width() const {
    return m_Surface->w;
}
int OffscreenDisplay::Height() const {
    return m_Surface->h;
}

Rgba8 OffscreenDisplay::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= m_Surface->w || y >= m_Surface->h) return {};
    Flush();
    // y counts upward from the bottom while surface rows run from the top: at a height of 100, y =
    // 0 reads row 99.
    const int row = m_Surface->h - 1 - y;
    // Rows are stepped by the pitch, in bytes, because it can be larger than width times 4.
    const auto* bytes = static_cast<const uint8_t*>(m_Surface->pixels) + row * m_Surface->pitch + x * 4;
    uint32_t pixel = 0;
    std::memcpy(&pixel, bytes, sizeof pixel);
    Rgba8 result;
    SDL_GetRGBA(pixel, m_Surface->format, &result.r, &result.g, &result.b, &result.a);
    return result;
}

Status OffscreenDisplay::SaveScreenshot(const std::string& path) {
    Flush();
    if (IMG_SavePNG(m_Surface, path.c_str()) != 0)
        return Error{path + ": cannot write screenshot: " + IMG_GetError()};
    return {};
}

}  // namespace keldra::engine

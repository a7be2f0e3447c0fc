#pragma once
// A display with no window: SDL's software renderer drawing into a surface in memory. Works
// without a video driver (SDL_VIDEODRIVER=dummy, or SDL's video never started), which is how
// headless runs and tests draw.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Display.h"
#include "engine/render/SdlPainter.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace keldra::engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

struct OffscreenOptions {
    int width = 540;
    int height = 960;
    SdlPainterOptions painter;
};

class OffscreenDisplay final : public Display {
public:
    static constexpr int MAX_SIDE = 8192;

    static Result<std::unique_ptr<OffscreenDisplay>> Create(OffscreenOptions options = {});
    ~OffscreenDisplay() override;
    OffscreenDisplay(const OffscreenDisplay&) = delete;
    OffscreenDisplay& operator=(const OffscreenDisplay&) = delete;

    Painter& GetPainter() override { return *m_Painter; }
    SdlPainter& GetSdlPainter() { return *m_Painter; }
    void EndFrame() override;

    int Width() const;
    int Height() const;
    // The pixel at (x, y) counted from the bottom-left; transparent black outside the surface.
    Rgba8 ReadPixel(int x, int y);
    // Writes what has been drawn so far as a PNG file.
    Status SaveScreenshot(const std::string& path);

private:
    OffscreenDisplay(SDL_Surface* surface, SDL_Renderer* renderer, SdlPainterOptions options);

    SDL_Surface* m_Surface;
    SDL_Renderer* m_Renderer;
    std::unique_ptr<SdlPainter> m_Painter;
};

}  // namespace keldra::engine

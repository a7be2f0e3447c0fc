#pragma once
// A display with no window: an image in memory, drawn on the CPU. Works without a video
// driver (SDL_VIDEODRIVER=dummy, or SDL's video never started), which is how headless runs
// and tests draw. It paints with the software rasteriser, as a window without a GPU does; it
// can instead go through SDL's own software renderer, the path GPU windows take, so that path
// is testable without a GPU too.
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
    bool throughSdlRenderer = false;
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
    void Flush();

    SDL_Surface* m_Surface;
    SDL_Renderer* m_Renderer;  // null when drawing with the rasteriser
    std::unique_ptr<SdlPainter> m_Painter;
};

}  // namespace keldra::engine

#pragma once
// The desktop display: an SDL window whose drawing is letterboxed to the game's 9:16 portrait
// area with black bars. The game's screen pixels are those of that area, origin bottom-left;
// input maps window coordinates into it with WindowToScreen.
//
// The renderer is chosen so that a machine without a GPU does not pay for GL emulated on the
// CPU (several times the memory and CPU of drawing in software). Without a GPU the window's
// own framebuffer is drawn into by the software rasteriser; with one, SDL's accelerated
// renderer is used.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Display.h"
#include "engine/render/SdlPainter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace keldra::engine {

enum class RendererChoice { AUTO, SOFTWARE, GPU };

// "auto", "software" or "gpu" (the value of --renderer); nothing for anything else.
std::optional<RendererChoice> ParseRendererChoice(std::string_view text);

// Output pixels, top-left origin, as SDL counts them.
struct ViewportRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ViewportRect&) const = default;
};

// The largest area of the given aspect centred in the output; the rest are bars.
ViewportRect LetterboxRect(int outputWidth, int outputHeight, int aspectWidth = 9, int aspectHeight = 16);

// True when a GL renderer string names a CPU rasteriser rather than a GPU.
bool IsSoftwareGlRenderer(std::string_view glRendererName);

struct WindowOptions {
    std::string title = "Keldra";
    int width = 540;
    int height = 960;
    RendererChoice renderer = RendererChoice::AUTO;
    bool vsync = true;
    SdlPainterOptions painter;
};

class WindowDisplay final : public Display {
public:
    static constexpr int ASPECT_WIDTH = 9;
    static constexpr int ASPECT_HEIGHT = 16;

    // Starts SDL's video for as long as the display lives.
    static Result<std::unique_ptr<WindowDisplay>> Create(WindowOptions options = {});
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    Painter& GetPainter() override { return *m_Painter; }
    // Follows the window's size: bars in black, drawing confined to the 9:16 area.
    void BeginFrame() override;
    void EndFrame() override;

    // The 9:16 area in output pixels (high-DPI pixels where the window has them).
    ViewportRect Viewport() const { return m_Viewport; }
    // A window coordinate (SDL mouse events) or a normalised 0..1 window position (SDL touch
    // events) as the game's screen pixels. Points in the bars land outside 0..width/height.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 NormalizedToScreen(Vec2 normalizedPoint) const;

    bool IsSoftware() const { return m_Software; }
    // Whether presenting waits for the display; when not, the frame loop must pace itself.
    bool HasVsync() const { return m_Vsync; }
    const std::string& RendererName() const { return m_RendererName; }
    SDL_Window* NativeWindow() const { return m_Window; }

private:
    WindowDisplay() = default;
    void UpdateViewport();
    void BeginSoftwareFrame();
    SDL_Surface* SoftwareTarget();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<SdlPainter> m_Painter;
    SDL_Surface* m_Staging = nullptr;  // when the window's pixels are not 32-bit RGB
    ViewportRect m_Viewport;
    int m_OutputWidth = 0, m_OutputHeight = 0;
    bool m_Software = false;
    bool m_Vsync = false;
    bool m_VideoStarted = false;
    std::string m_RendererName;
};

}  // namespace keldra::engine

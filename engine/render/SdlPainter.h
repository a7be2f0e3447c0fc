#pragma once
// The painter over SDL, in one of two ways:
//  - over an SDL_Renderer (a GPU window, or SDL's software renderer when asked for): triangles
//    through SDL_RenderGeometry, clips through SDL_RenderSetClipRect;
//  - over an SDL_Surface (a window's framebuffer or an image in memory, when there is no GPU):
//    everything drawn by SoftwareRaster, several times faster than SDL's software renderer.
// The bottom-left origin of the Painter interface is turned into SDL's top-left one here and
// nowhere else.
//
// Text is drawn from a bounded cache: each line is rendered once (white, so that colour and
// fades cost nothing) and kept as a texture until it falls out of the least-recently-used
// window; fonts are opened once per pixel size, also within a small bound.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ContentRoot.h"
#include "engine/render/Painter.h"
#include "engine/render/SoftwareRaster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct _TTF_Font;

namespace keldra::engine {

class SdlTexture;

struct SdlPainterOptions {
    // Holds DejaVuSans.ttf (regular) and DejaVuSans-Bold.ttf, and the fonts text styles name;
    // a front end names the one in its runtime's content folder.
    std::filesystem::path fontFolder = DefaultContentRoot() / "fonts";
    size_t textCacheEntries = 160;
    size_t textCacheBytes = 4u << 20;
    size_t fontCacheEntries = 12;
};

class SdlPainter final : public Painter {
public:
    static constexpr const char* REGULAR_FONT_FILE = "DejaVuSans.ttf";
    static constexpr const char* BOLD_FONT_FILE = "DejaVuSans-Bold.ttf";
    static constexpr int MAX_TEXTURE_SIZE = 8192;
    static constexpr int MAX_FONT_PIXELS = 512;
    static constexpr int MAX_OUTLINE_PIXELS = 16;
    static constexpr size_t MAX_TEXT_BYTES = 1024;

    // Borrows the renderer, which must outlive the painter. Textures handed out may outlive
    // both; they simply stop owning anything once the painter is gone.
    explicit SdlPainter(SDL_Renderer* renderer, SdlPainterOptions options = {});
    // Draws into a 32-bit ARGB (or XRGB) surface; the surface is borrowed.
    explicit SdlPainter(SDL_Surface* surface, SdlPainterOptions options = {});
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // The pixel size of the area drawn into (a window's letterboxed viewport).
    void SetTargetSize(int width, int height);
    // Surface painters: draw into `area` (top-left pixels) of this surface from now on.
    void SetSurface(SDL_Surface* surface, int areaX, int areaY, int areaWidth, int areaHeight);
    bool DrawsIntoSurface() const { return m_Renderer == nullptr; }
    int TargetWidth() const override { return m_TargetWidth; }
    int TargetHeight() const override { return m_TargetHeight; }

    void Clear(Color color) override;
    void DrawTriangles(std::span<const PaintVertex> vertices, std::span<const int> indices,
                       const Texture* texture) override;
    void PushClip(PixelRect rect) override;
    void PopClip() override;

    Result<TexturePtr> LoadTexture(const std::string& path) override;
    TexturePtr CreateTexture(int width, int height, std::span<const uint8_t> rgba) override;
    // Drops loaded images nobody else holds any more.
    void ReleaseUnusedTextures();

    Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
    void DrawText(std::string_view utf8, Vec2 origin, const TextStyle& style) override;

    size_t CachedTextCount() const { return m_TextEntries.size(); }
    size_t CachedTextBytes() const { return m_TextBytes; }
    size_t OpenFontCount() const { return m_Fonts.size(); }
    size_t CachedTextureCount() const { return m_Textures.size(); }

    // Shared with every texture made here, so a texture can tell whether its renderer is still there.
    struct RendererLife {
        SDL_Renderer* renderer = nullptr;
        bool alive = true;
    };

private:
    struct FontEntry {
        int pixels = 0;
        bool bold = false;
        int outline = 0;
        std::string file;  // the named font file; empty for the default pair
        _TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    struct TextEntry {
        std::string key;
        TexturePtr fill;
        TexturePtr outline;  // null without an outline
        int width = 0, height = 0;
        size_t bytes = 0;
    };
    struct FontRequest {
        int pixels = 0;
        bool bold = false;
        int outline = 0;
        std::string_view font;  // borrowed from the style for the call
    };

    static FontRequest RequestFor(const TextStyle& style);
    _TTF_Font* Font(FontRequest request);
    _TTF_Font* OpenFont(FontRequest request);
    std::string_view Truncated(std::string_view utf8) const;
    const TextEntry* CachedLine(std::string_view utf8, FontRequest request);
    const TextEntry* RenderLine(std::string_view utf8, FontRequest request);
    void TrimTextCache();
    TexturePtr TextureFromTextSurface(SDL_Surface* surface);
    void BuildTextKey(std::string_view utf8, FontRequest request);
    void ApplyClip();
    const SdlTexture* Resolve(const Texture* texture);
    TexturePtr TextureFromSurface(SDL_Surface* argbSurface);  // takes the surface
    // A texture stretched over a rectangle given in SDL's top-left pixels, multiplied by `color`.
    void DrawTextureRect(const SdlTexture& texture, float left, float top, float width, float height,
                         Color color);
    bool DrawRectQuad(std::span<const PaintVertex> vertices, const int* six, const SdlTexture* texture);
    RasterVertex ToRaster(const PaintVertex& vertex) const;
    // Draws the one-colour fan starting at indices[0] (as one polygon when it is convex); how
    // many triangles it took, 0 when the triangles there do not form a fan.
    // `outline` holds the outline flags of those triangles' edges (see MarkOutlineEdges).
    size_t DrawFlatFan(std::span<const PaintVertex> vertices, std::span<const int> indices,
                       const uint8_t* outline);
    // For each index slot, whether the edge from that corner to the next of its triangle is an
    // outline of the draw (no other triangle of it has the same edge): those are anti-aliased.
    void MarkOutlineEdges(std::span<const PaintVertex> vertices, std::span<const int> indices);

    SDL_Renderer* m_Renderer = nullptr;
    SoftwareRaster m_Raster;  // surface painters only
    SdlPainterOptions m_Options;
    std::shared_ptr<RendererLife> m_Life;
    int m_TargetWidth = 0, m_TargetHeight = 0;

    std::vector<PixelRect> m_ClipStack;  // each entry is already intersected with the one below
    bool m_ClipEmpty = false;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<RasterVertex> m_FanCorners;
    std::vector<const RasterVertex*> m_FanPointers;
    std::vector<uint8_t> m_FanOutline;
    struct EdgeKey {
        int64_t ends[4];  // the two ends' positions on a fine grid, lower end first
        size_t slot;
    };
    std::vector<EdgeKey> m_EdgeKeys;
    std::vector<uint8_t> m_OutlineEdges;

    std::unordered_map<std::string, TexturePtr> m_Textures;

    std::vector<FontEntry> m_Fonts;
    uint64_t m_FontClock = 0;
    std::set<std::string, std::less<>> m_FailedFontFiles;  // reported once, then nothing is drawn in them

    std::list<TextEntry> m_TextEntries;  // most recently used first
    std::unordered_map<std::string_view, std::list<TextEntry>::iterator> m_TextIndex;
    size_t m_TextBytes = 0;
    std::string m_KeyScratch;
    std::string m_TextScratch;
    bool m_ReportedForeignTexture = false;
    bool m_ReportedBadIndices = false;
};

}  // namespace keldra::engine

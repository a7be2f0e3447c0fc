#pragma once
// A sprite or a plain colour filling the object's rect, optionally only partly: a bar filled
// from one side or a clock-like pie (timers, progress).
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/render/Painter.h"
#include "engine/ui/Graphic.h"

namespace keldra::engine {

enum class FillMethod {
    NONE,        // the whole rect
    HORIZONTAL,  // a bar growing from m_FillOrigin (LEFT or RIGHT)
    VERTICAL,    // a bar growing from m_FillOrigin (BOTTOM or TOP)
    RADIAL_360,  // a pie around the centre starting at m_FillOrigin's edge
};

enum class FillOrigin { LEFT, RIGHT, BOTTOM, TOP };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> VALUES[] = {{"NONE", FillMethod::NONE},
                                                                    {"HORIZONTAL", FillMethod::HORIZONTAL},
                                                                    {"VERTICAL", FillMethod::VERTICAL},
                                                                    {"RADIAL_360", FillMethod::RADIAL_360}};
};

template <>
struct EnumNames<FillOrigin> {
    static constexpr std::pair<const char*, FillOrigin> VALUES[] = {{"LEFT", FillOrigin::LEFT},
                                                                    {"RIGHT", FillOrigin::RIGHT},
                                                                    {"BOTTOM", FillOrigin::BOTTOM},
                                                                    {"TOP", FillOrigin::TOP}};
};

class Image final : public Graphic {
public:
    // An image file in the content folder (or an absolute path), loaded through the painter when
    // first drawn; empty for a plain colour.
    std::string m_Sprite;
    FillMethod m_FillMethod = FillMethod::NONE;
    FillOrigin m_FillOrigin = FillOrigin::LEFT;
    float m_FillAmount = 1;
    // Radial fills sweep clockwise from their origin, or counter-clockwise.
    bool m_FillClockwise = true;
    // Draws the sprite at its own aspect ratio, as large as fits, centred in the rect.
    bool m_PreserveAspect = false;
    // Sliced drawing (without a fill): this many texture pixels at each edge of the sprite keep
    // their size, one canvas unit a pixel, while the middle stretches; so a rounded panel keeps
    // round corners at any size. The corners shrink only in a rect too small for two of them.
    // 0 stretches the whole sprite.
    float m_SliceBorder = 0;

    void SetSprite(std::string path) { m_Sprite = std::move(path); }
    // A texture made in code; it takes the place of m_Sprite until cleared.
    void SetTexture(TexturePtr texture) { m_Texture = std::move(texture); }
    const TexturePtr& GetTexture() const { return m_Texture; }
    void SetFillAmount(float amount) { m_FillAmount = amount; }
    float FillAmount() const { return m_FillAmount; }

    void Draw(const UiDrawContext& context, const UiRect& rect) override;

private:
    // The texture to draw with (loading m_Sprite if needed); null for a plain colour.
    const Texture* CurrentTexture(Painter& painter);
    UiRect AspectFitted(const UiRect& rect, const Texture* texture) const;
    // Geometry in the object's own space, texture coordinates over `area`.
    void BuildFill(const UiRect& area, Color color);
    void BuildRadial(const UiRect& area, Color color, float amount);
    void BuildSliced(const UiRect& area, Color color, const Texture& texture);
    void AddQuad(const UiRect& part, const UiRect& area, Color color);
    void AddVertex(Vec2 position, const UiRect& area, Color color);

    TexturePtr m_Texture;
    TexturePtr m_LoadedTexture;
    std::string m_LoadedPath;
    const Painter* m_LoadedPainter = nullptr;  // textures belong to the painter that made them
    std::string m_FailedPath;
    // Reused from draw to draw.
    std::vector<PaintVertex> m_Vertices;
    std::vector<int> m_Indices;
};

}  // namespace keldra::engine

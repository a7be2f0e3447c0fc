#pragma once
// A picture in the world: a PNG or SVG file under content/, or a sprite made from code. The
// quad is centred on the object in its x-y plane; a tint multiplies it and, unless it is
// unlit, the ambient light does too.
#include <string>

#include "engine/render/ProceduralSprites.h"
#include "engine/render/Renderer.h"

namespace keldra::engine {

enum class SpriteSource { FILE, PROCEDURAL };
template <>
struct EnumNames<SpriteSource> {
    static constexpr std::pair<const char*, SpriteSource> VALUES[] = {
        {"FILE", SpriteSource::FILE}, {"PROCEDURAL", SpriteSource::PROCEDURAL}};
};

class SpriteRenderer : public Renderer {
public:
    SpriteSource m_Source = SpriteSource::FILE;
    std::string m_Sprite;  // content path, e.g. "sprites/leaf.png"
    ProceduralShape m_Procedural = ProceduralShape::CIRCLE;
    int m_ProceduralPixels = 128;  // the generated image's longer side
    float m_CornerRadius = 0.25f;  // rounded rectangles, a fraction of the shorter side
    Color m_GradientTop = Color::White();
    Color m_GradientBottom = Color::Black();
    Color m_Color = Color::White();
    Vec2 m_Size;  // world units; zero: the image's pixels over m_PixelsPerUnit
    float m_PixelsPerUnit = 100;
    bool m_FlipX = false;
    bool m_FlipY = false;
    bool m_Lit = true;

    void SetSprite(std::string contentPath);
    void SetTexture(TexturePtr texture);  // any texture made by the painter

    void Draw(RenderContext& context) override;

private:
    const Texture* Resolve(RenderContext& context);
    ProceduralSpriteRecipe Recipe() const;

    TexturePtr m_Texture;
    std::string m_LoadedSprite;
    bool m_LoadFailed = false;
};

}  // namespace keldra::engine

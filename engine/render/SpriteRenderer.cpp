/*
 * Draws a textured quad in the object's plane, from an image file, a texture handed in, or a
 * generated shape. Each Draw asks Resolve for the texture, which loads a file when the path
 * differs from the last one tried. It then settles size, tint and flipping, and passes the quad
 * through the shape builder to the draw list. Changing a public field therefore takes effect at
 * the next Draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace keldra::engine {

// Nothing is loaded here, so a bad path shows up only when the sprite is drawn.
void SpriteRenderer::SetSprite(std::string contentPath) {
    m_Source = SpriteSource::FILE;
    m_Sprite = std::move(contentPath);
}

void SpriteRenderer::SetTexture(TexturePtr texture) {
    m_Texture = std::move(texture);
    m_Sprite.clear();
    // Forgetting the loaded path matters: if the same file were set again later, Resolve would
    // otherwise take the texture given here for that file.
    m_LoadedSprite.clear();
    m_Source = SpriteSource::FILE;
}

ProceduralSpriteRecipe SpriteRenderer::Recipe() const {
    ProceduralSpriteRecipe recipe;
    recipe.shape = m_Procedural;
    const int longer = std::clamp(m_ProceduralPixels, 1, ProceduralSprites::MAX_SIDE);
    // The generated image keeps the sprite's proportions so corners stay round.
    const float aspect = m_Size.x > 0 && m_Size.y > 0 ? m_Size.x / m_Size.y : 1.0f;
    // A 2 by 1 sprite at 128 pixels gives a 128 by 64 image, and a corner radius of 0.25 gives 16
    // pixels. The minimum of 1 keeps very thin sprites from getting an empty side.
    recipe.width = aspect >= 1 ? longer : std::max(1, static_cast<int>(static_cast<float>(longer) * aspect));
    recipe.height = aspect >= 1 ? std::max(1, static_cast<int>(static_cast<float>(longer) / aspect)) : longer;
    recipe.cornerRadius = Clamp01(m_CornerRadius) * static_cast<float>(std::min(recipe.width, recipe.height));
    recipe.top = m_GradientTop;
    recipe.bottom = m_GradientBottom;
    return recipe;
}

const Texture* SpriteRenderer::Resolve(RenderContext& context) {
    if (m_Source == SpriteSource::PROCEDURAL) return context.system.GetProceduralTexture(Recipe());
    if (m_Sprite.empty()) return m_Texture.get();
    if (m_Sprite != m_LoadedSprite) {
        // Recorded before loading, so a failing path is tried and logged once rather than at every
        // Draw. Another attempt needs a different path in between.
        m_LoadedSprite = m_Sprite;
        m_LoadFailed = false;
        m_Texture.reset();
        auto loaded = context.painter.LoadTexture((context.system.ContentRoot() / m_Sprite).string());
        if (loaded) {
            m_Texture = loaded.Value();
        } else {
            LogError(GetGameObject().Name(), ": SpriteRenderer m_Sprite '", m_Sprite,
                     "': ", loaded.ErrorMessage());
            m_LoadFailed = true;
        }
    }
    return m_LoadFailed ? nullptr : m_Texture.get();
}

void SpriteRenderer::Draw(RenderContext& context) {
    const Texture* texture = Resolve(context);
    if (texture == nullptr) return;
    Vec2 size = m_Size;
    // One missing side replaces both: a 256 pixel wide image at 100 pixels per unit becomes 2.56
    // units wide.
    if (size.x <= 0 || size.y <= 0) {
        const float perUnit = m_PixelsPerUnit > 0 ? m_PixelsPerUnit : 100;
        size = {static_cast<float>(texture->Width()) / perUnit,
                static_cast<float>(texture->Height()) / perUnit};
    }
    const Color tint = m_Lit ? Color{m_Color.r * context.light.Tint().r, m_Color.g * context.light.Tint().g,
                                     m_Color.b * context.light.Tint().b, m_Color.a}
                             : m_Color;
    if (tint.a <= 0) return;
    const float halfWidth = size.x * 0.5f, halfHeight = size.y * 0.5f;
    const Vec3 corners[4] = {{-halfWidth, -halfHeight, 0},
                             {halfWidth, -halfHeight, 0},
                             {halfWidth, halfHeight, 0},
                             {-halfWidth, halfHeight, 0}};
    const float left = m_FlipX ? 1.0f : 0.0f, right = 1 - left, bottom = m_FlipY ? 1.0f : 0.0f,
                top = 1 - bottom;
    // Listed in the same order as the corners. Flipping swaps texture coordinates, not corners, so
    // the quad keeps its winding.
    const Vec2 uv[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    context.shapes.Begin(GetTransform().LocalToWorld(), texture);
    context.shapes.AddPolygon(corners, uv, tint);
    context.shapes.Finish(context.projection, context.drawList, ViewDepth(context), m_SortingOrder);
}

}  // namespace keldra::engine

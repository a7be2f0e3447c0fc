#pragma once
// The setup of one skin. Images, templates and materials are named by their content paths; the
// classes that draw them resolve the names.
#include <string>

namespace keldra {

class ISkinSetup {
public:
    virtual ~ISkinSetup() = default;
    // The shop's picture of the skin (for a wall skin also the wall texture).
    virtual const std::string& GetThumbnailSprite() const = 0;
};

struct SkinSetupBall : ISkinSetup {
    std::string m_ThumbnailSprite;
    // The template instantiated onto each ball that wears the skin.
    std::string m_Template;

    SkinSetupBall() = default;
    SkinSetupBall(std::string thumbnailSprite, std::string skinTemplate)
        : m_ThumbnailSprite(std::move(thumbnailSprite)), m_Template(std::move(skinTemplate)) {}

    const std::string& GetThumbnailSprite() const override { return m_ThumbnailSprite; }
    const std::string& GetTemplate() const { return m_Template; }
};

// Used by both wall and theme skins: a wall skin is its thumbnail's texture, a theme skin is the
// background material.
struct SkinSetupTheme : ISkinSetup {
    std::string m_ThumbnailSprite;
    std::string m_Material;
    // Kept with the content; no code reads it.
    std::string texture;

    SkinSetupTheme() = default;
    SkinSetupTheme(std::string thumbnailSprite, std::string material, std::string textureName = {})
        : m_ThumbnailSprite(std::move(thumbnailSprite)),
          m_Material(std::move(material)),
          texture(std::move(textureName)) {}

    const std::string& GetThumbnailSprite() const override { return m_ThumbnailSprite; }
    const std::string& GetMaterial() const { return m_Material; }
    const std::string& GetTexture() const { return texture; }
};

}  // namespace keldra

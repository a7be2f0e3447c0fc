#pragma once
// Materials: named colours and textures that say how a shape is painted. Shared assets come
// from content/materials/<name>.json; a renderer may also define one inline.
//
//   {"colors":   {"_Color": "#E8A33C", "_HColor": "#FFF6E0", "_SColor": "#7A5A8C"},
//    "textures": {"_MainTex": {"file": "textures/planks.png", "scale": [2, 1], "offset": [0, 0]}}}
//
// "_Color" tints the base; "_HColor" and "_SColor" are the toon highlight and shadow that lit
// and unlit faces lean to; "_MainTex" is tiled over the shape by its scale and offset.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Painter.h"

namespace keldra::engine {

class Material {
public:
    static constexpr const char* COLOR = "_Color";
    static constexpr const char* HIGHLIGHT_COLOR = "_HColor";
    static constexpr const char* SHADOW_COLOR = "_SColor";
    static constexpr const char* MAIN_TEXTURE = "_MainTex";
    static constexpr Color DEFAULT_HIGHLIGHT = Color::White();
    static constexpr Color DEFAULT_SHADOW{0.72f, 0.72f, 0.78f, 1};

    Material() = default;
    explicit Material(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }

    bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    void SetColor(std::string_view name, Color color);

    // A texture slot holds either a loaded texture or the content file to load it from the
    // first time it is drawn.
    bool HasTexture(std::string_view name) const { return FindTexture(name) != nullptr; }
    TexturePtr GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, TexturePtr texture);
    std::string GetTexturePath(std::string_view name) const;
    void SetTexturePath(std::string_view name, std::string contentPath);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vec2 scale);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 offset);

    // The texture of a slot, loading its file through the painter on first use. A file that
    // does not load is reported once and the slot stays empty.
    const Texture* ResolveTexture(std::string_view name, Painter& painter,
                                  const std::filesystem::path& contentRoot);

    // Parses the JSON form above; errors name the file and the place `json` was read from.
    static Result<Material> FromJson(const JsonValue& json, std::string name = {});

private:
    struct ColorSlot {
        std::string name;
        Color color;
    };
    struct TextureSlot {
        std::string name;
        std::string path;
        TexturePtr texture;
        Vec2 scale{1, 1};
        Vec2 offset;
        bool failed = false;
    };
    // Slots by name, for const and non-const materials alike.
    template <class Slot>
    static Slot* Find(std::vector<Slot>& slots, std::string_view name);
    template <class Slot>
    static const Slot* Find(const std::vector<Slot>& slots, std::string_view name);
    const ColorSlot* FindColor(std::string_view name) const;
    const TextureSlot* FindTexture(std::string_view name) const;
    TextureSlot& TextureSlotFor(std::string_view name);

    std::string m_Name;
    std::vector<ColorSlot> m_Colors;  // a handful each, so a list beats a map
    std::vector<TextureSlot> m_Textures;
};

using MaterialPtr = std::shared_ptr<Material>;

// The shared material assets, loaded once by name ("wood" is content/materials/wood.json).
class MaterialLibrary {
public:
    explicit MaterialLibrary(std::filesystem::path contentRoot) : m_ContentRoot(std::move(contentRoot)) {}
    Result<MaterialPtr> Load(std::string_view name);
    const std::filesystem::path& ContentRoot() const { return m_ContentRoot; }

private:
    std::filesystem::path m_ContentRoot;
    std::map<std::string, MaterialPtr, std::less<>> m_Cache;
};

// A renderer's material as content gives it: the name of a shared asset, or an inline
// definition shared by every instance of the template that holds it.
struct MaterialField {
    std::string name;
    MaterialPtr inlineMaterial;
};

template <>
struct FieldCodec<MaterialField> {
    static Result<Producer<MaterialField>> Parse(const JsonValue& json, const ParseContext& context);
};

}  // namespace keldra::engine

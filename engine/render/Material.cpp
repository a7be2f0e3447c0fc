#include "engine/render/Material.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace keldra::engine {

namespace {

constexpr size_t MAX_MATERIAL_FILE_BYTES = 1u << 20;

ParseContext ContextAt(std::string_view label, std::string location) {
    ParseContext context;
    context.file = std::string(label);
    context.location = std::move(location);
    return context;
}

Status ParseColors(const nlohmann::json& colors, std::string_view label, Material& material) {
    if (!colors.is_object()) return ContextAt(label, "colors").Fail("expected an object of name: colour");
    for (const auto& [name, value] : colors.items()) {
        ParseContext context = ContextAt(label, "colors/" + name);
        auto color = FieldCodec<Color>::Parse(JsonValue(value, context.file, context.location), context);
        if (!color) return color.GetError();
        material.SetColor(name, color.Value()(InstanceContext{}));
    }
    return {};
}

Status ParseTexture(const std::string& name, const nlohmann::json& slot, std::string_view label,
                    Material& material) {
    const std::string location = "textures/" + name;
    if (slot.is_string()) {
        material.SetTexturePath(name, slot.get<std::string>());
        return {};
    }
    if (!slot.is_object())
        return ContextAt(label, location).Fail("expected a file name or {file, scale, offset}");
    for (const auto& [key, value] : slot.items()) {
        const ParseContext context = ContextAt(label, location + "/" + key);
        if (key == "file") {
            if (!value.is_string()) return context.Fail("expected a file name");
            material.SetTexturePath(name, value.get<std::string>());
        } else if (key == "scale" || key == "offset") {
            auto vector = FieldCodec<Vec2>::Parse(JsonValue(value, context.file, context.location), context);
            if (!vector) return vector.GetError();
            Vec2 amount = vector.Value()(InstanceContext{});
            key == "scale" ? material.SetTextureScale(name, amount) : material.SetTextureOffset(name, amount);
        } else {
            return context.Fail("unknown key (expected file, scale or offset)");
        }
    }
    return {};
}

}  // namespace

template <class Slot>
Slot* Material::Find(std::vector<Slot>& slots, std::string_view name) {
    for (Slot& slot : slots) {
        if (slot.name == name) return &slot;
    }
    return nullptr;
}

template <class Slot>
const Slot* Material::Find(const std::vector<Slot>& slots, std::string_view name) {
    for (const Slot& slot : slots) {
        if (slot.name == name) return &slot;
    }
    return nullptr;
}

const Material::ColorSlot* Material::FindColor(std::string_view name) const {
    return Find(m_Colors, name);
}
const Material::TextureSlot* Material::FindTexture(std::string_view name) const {
    return Find(m_Textures, name);
}

Material::TextureSlot& Material::TextureSlotFor(std::string_view name) {
    if (TextureSlot* found = Find(m_Textures, name)) return *found;
    m_Textures.push_back(TextureSlot{std::string(name), {}, {}, {1, 1}, {}, false});
    return m_Textures.back();
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    const ColorSlot* slot = FindColor(name);
    return slot != nullptr ? slot->color : fallback;
}

void Material::SetColor(std::string_view name, Color color) {
    if (ColorSlot* found = Find(m_Colors, name)) {
        found->color = color;
        return;
    }
    m_Colors.push_back({std::string(name), color});
}

TexturePtr Material::GetTexture(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    return slot != nullptr ? slot->texture : nullptr;
}

void Material::SetTexture(std::string_view name, TexturePtr texture) {
    TextureSlot& slot = TextureSlotFor(name);
    slot.texture = std::move(texture);
    slot.path.clear();
    slot.failed = false;
}

std::string Material::GetTexturePath(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    return slot != nullptr ? slot->path : std::string();
}

void Material::SetTexturePath(std::string_view name, std::string contentPath) {
    TextureSlot& slot = TextureSlotFor(name);
    slot.path = std::move(contentPath);
    slot.texture.reset();
    slot.failed = false;
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    return slot != nullptr ? slot->scale : Vec2{1, 1};
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
    TextureSlotFor(name).scale = scale;
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    return slot != nullptr ? slot->offset : Vec2{};
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
    TextureSlotFor(name).offset = offset;
}

const Texture* Material::ResolveTexture(std::string_view name, Painter& painter,
                                        const std::filesystem::path& contentRoot) {
    TextureSlot* found = Find(m_Textures, name);
    if (found == nullptr) return nullptr;
    TextureSlot& slot = *found;
    if (slot.texture != nullptr || slot.path.empty() || slot.failed) return slot.texture.get();
    auto loaded = painter.LoadTexture((contentRoot / slot.path).string());
    if (!loaded) {
        LogError("material '", m_Name, "': ", name, ": ", loaded.ErrorMessage());
        slot.failed = true;
        return nullptr;
    }
    slot.texture = loaded.Value();
    return slot.texture.get();
}

Result<Material> Material::FromJson(const nlohmann::json& json, std::string_view label, std::string name) {
    if (!json.is_object())
        return ContextAt(label, "material").Fail("a material is an object with colors and textures");
    Material material(std::move(name));
    for (const auto& [key, value] : json.items()) {
        if (key == "colors") {
            if (Status status = ParseColors(value, label, material); !status) return status.GetError();
        } else if (key == "textures") {
            if (!value.is_object())
                return ContextAt(label, "textures").Fail("expected an object of name: texture");
            for (const auto& [slotName, slot] : value.items()) {
                if (Status status = ParseTexture(slotName, slot, label, material); !status)
                    return status.GetError();
            }
        } else {
            return ContextAt(label, key).Fail("unknown key (expected colors or textures)");
        }
    }
    return material;
}

Result<MaterialPtr> MaterialLibrary::Load(std::string_view name) {
    if (auto found = m_Cache.find(name); found != m_Cache.end()) return found->second;
    const std::string label = "content/materials/" + std::string(name) + ".json";
    std::ifstream file(m_ContentRoot / "materials" / (std::string(name) + ".json"), std::ios::binary);
    if (!file) return Error{label + ": material file not found"};
    std::stringstream text;
    text << file.rdbuf();
    if (text.str().size() > MAX_MATERIAL_FILE_BYTES) return Error{label + ": file too large for a material"};
    auto document = ParseJson(text.str(), label, MAX_MATERIAL_FILE_BYTES);
    if (!document) return document.GetError();
    auto material = Material::FromJson(document->Raw(), label, std::string(name));
    if (!material) return material.GetError();
    auto shared = std::make_shared<Material>(std::move(material.Value()));
    m_Cache.emplace(std::string(name), shared);
    return shared;
}

Result<Producer<MaterialField>> FieldCodec<MaterialField>::Parse(const JsonValue& json,
                                                                 const ParseContext& context) {
    if (json.IsNull()) return Constant(MaterialField{});
    if (json.IsText()) return Constant(MaterialField{json.Text().Value(), nullptr});
    if (!json.IsObject())
        return context.Fail(std::string("expected a material name or an inline material, got ") +
                            json.KindName());
    auto material = Material::FromJson(json.Raw(), context.file + ": " + context.location, "inline");
    if (!material) return material.GetError();
    return Constant(MaterialField{"", std::make_shared<Material>(std::move(material.Value()))});
}

}  // namespace keldra::engine

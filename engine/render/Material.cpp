/*
 * Stores a material's colours and textures as small named slots and builds materials from JSON.
 * FromJson checks the object and passes its two sections to ParseColors and ParseTexture, which
 * fill the new material through its public setters. A texture file is only recorded as a path
 * while parsing; ResolveTexture loads it when a painter first asks for the slot. MaterialLibrary
 * reads shared materials from disk and caches them by name, while the field codec accepts either a
 * name or an inline object.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace keldra::engine {

namespace {

constexpr size_t MAX_MATERIAL_FILE_BYTES = 1u << 20;

// Carries over the file and path the value was read from, so a codec's error points at that exact
// value.
ParseContext ContextOf(const JsonValue& value) {
    ParseContext context;
    context.file = value.File();
    context.location = value.Path();
    return context;
}

// Stops at the first bad colour, leaving the material partly filled; FromJson then returns the
// error and drops it.
Status ParseColors(const JsonValue& colors, Material& material) {
    if (Status status = colors.ExpectObject("an object of name: colour"); !status) return status;
    for (const auto& [name, value] : colors.Members()) {
        auto color = FieldCodec<Color>::Parse(value, ContextOf(value));
        if (!color) return color.GetError();
        // The codec yields a producer rather than a colour. It is run once here with an empty
        // context, so the colour is fixed at parse time.
        material.SetColor(name, color.Value()(InstanceContext{}));
    }
    return {};
}

// A plain string is shorthand for an object with only "file": the slot keeps scale (1, 1) and
// offset (0, 0).
Status ParseTexture(const std::string& name, const JsonValue& slot, Material& material) {
    if (slot.IsText()) {
        material.SetTexturePath(name, slot.Text().Value());
        return {};
    }
    if (Status status = slot.ExpectObject("a file name or {file, scale, offset}"); !status) return status;
    if (Status known = slot.CheckKeys({"file", "scale", "offset"}, "key"); !known) return known;
    if (auto file = slot.Find("file")) {
        auto path = file->Text();
        if (!path) return path.GetError();
        material.SetTexturePath(name, path.Value());
    }
    // Both keys are optional, and an absent one leaves the slot as it is. An object with only
    // "scale" still creates a slot, with an empty path.
    for (const char* key : {"scale", "offset"}) {
        auto value = slot.Find(key);
        if (!value) continue;
        auto vector = FieldCodec<Vec2>::Parse(*value, ContextOf(*value));
        if (!vector) return vector.GetError();
        Vec2 amount = vector.Value()(InstanceContext{});
        // Wrapping the key in a string_view compares characters; comparing the two const char
        // pointers would compare addresses.
        std::string_view(key) == "scale" ? material.SetTextureScale(name, amount)
                                         : material.SetTextureOffset(name, amount);
    }
    return {};
}

}  // namespace

// Linear search; the setters look here before appending, which keeps names unique. The pointer
// leads into the vector, so a later append can invalidate it.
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

// Finds the slot or appends an empty one. Use the reference at once: adding another slot may move
// the vector's storage.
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

// Never triggers a load. Null means there is no such slot, or that its file has not been resolved
// yet or failed to load.
TexturePtr Material::GetTexture(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    return slot != nullptr ? slot->texture : nullptr;
}

// Clearing the path makes the given texture final: even after setting null, ResolveTexture finds
// no file to load and returns null.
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

// Dropping the old texture is what makes ResolveTexture load the new file, and clearing the failed
// mark allows a new attempt, even for the same path.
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

// Creates the slot if needed, so HasTexture can be true for a name that has neither texture nor
// path.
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

// The returned pointer is borrowed from the slot, so it is only good while the slot, or another
// owner, holds that texture. An unknown name gives null without adding a slot.
const Texture* Material::ResolveTexture(std::string_view name, Painter& painter,
                                        const std::filesystem::path& contentRoot) {
    TextureSlot* found = Find(m_Textures, name);
    if (found == nullptr) return nullptr;
    TextureSlot& slot = *found;
    // Nothing to load in three cases: already loaded, no file named, or an earlier attempt failed.
    // The last two return null.
    if (slot.texture != nullptr || slot.path.empty() || slot.failed) return slot.texture.get();
    auto loaded = painter.LoadTexture((contentRoot / slot.path).string());
    if (!loaded) {
        LogError("material '", m_Name, "': ", name, ": ", loaded.ErrorMessage());
        // Without this mark, every later call would try the file again and log the same error.
        slot.failed = true;
        return nullptr;
    }
    slot.texture = loaded.Value();
    return slot.texture.get();
}

// Both sections are optional, so an empty object gives a valid material with no slots. The first
// error ends the parse.
Result<Material> Material::FromJson(const JsonValue& json, std::string name) {
    if (Status status = json.ExpectObject("a material: an object with colors and textures"); !status)
        return status.GetError();
    if (Status known = json.CheckKeys({"colors", "textures"}, "key"); !known) return known.GetError();
    Material material(std::move(name));
    if (auto colors = json.Find("colors")) {
        if (Status status = ParseColors(*colors, material); !status) return status.GetError();
    }
    if (auto textures = json.Find("textures")) {
        if (Status status = textures->ExpectObject("an object of name: texture"); !status)
            return status.GetError();
        for (const auto& [slotName, slot] : textures->Members()) {
            if (Status status = ParseTexture(slotName, slot, material); !status) return status.GetError();
        }
    }
    return material;
}

// Callers asking for the same name get the same object, so a change made through one pointer shows
// for all of them. Failures are not cached: the next call reads the file again.
Result<MaterialPtr> MaterialLibrary::Load(std::string_view name) {
    if (auto found = m_Cache.find(name); found != m_Cache.end()) return found->second;
    // The label is the name used for the document, independent of where the content root lies on
    // disk.
    const std::string label = "content/materials/" + std::string(name) + ".json";
    auto document = ReadJsonFile(m_ContentRoot / "materials" / (std::string(name) + ".json"), label,
                                 MAX_MATERIAL_FILE_BYTES);
    if (!document) return document.GetError();
    auto material = Material::FromJson(document->Root(), std::string(name));
    if (!material) return material.GetError();
    auto shared = std::make_shared<Material>(std::move(material.Value()));
    m_Cache.emplace(std::string(name), shared);
    return shared;
}

// Null gives an empty field, and text gives just the name, without loading or checking the asset
// here. An object is parsed on the spot, so its errors surface now.
Result<Producer<MaterialField>> FieldCodec<MaterialField>::Parse(const JsonValue& json,
                                                                 const ParseContext& context) {
    if (json.IsNull()) return Constant(MaterialField{});
    if (json.IsText()) return Constant(MaterialField{json.Text().Value(), nullptr});
    if (!json.IsObject())
        return context.Fail(std::string("expected a material name or an inline material, got ") +
                            json.KindName());
    // "inline" becomes the material's name, which ResolveTexture prints when a texture fails to
    // load.
    auto material = Material::FromJson(json, "inline");
    if (!material) return material.GetError();
    return Constant(MaterialField{"", std::make_shared<Material>(std::move(material.Value()))});
}

}  // namespace keldra::engine

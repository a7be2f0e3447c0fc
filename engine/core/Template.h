#pragma once
// Templates: object trees described in JSON under content/, parsed and checked once, then
// instantiated as often as needed. A scene file is a template with several roots.
//
//   {
//     "name": "Spring", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [0, -6], "rotation": 0, "scale": 1,
//     "components": [{"type": "Spinner", "fields": {"m_Speed": 90, "m_Target": "Muzzle"}}],
//     "children": [{"name": "Muzzle", "position": [0, 0.5]},
//                  {"template": "prefabs/Coin", "name": "Coin", "position": [1, 0]}]
//   }
//
// "rotation" is a z angle in degrees or [x, y, z]; "scale" a number or a list. "template"
// makes the node an instance of another file, whose root takes this node's name, placement
// and flags and gains its components and children; a component of a type the instanced root
// already has overrides that component's fields instead. Object paths in fields are relative to
// the root ("." is the root itself); in a scene file they begin with a root's name.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <concepts>
#include <typeinfo>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Result.h"

namespace keldra::engine {

class TagsAndLayers;
class Scene;
class GameObject;
class Transform;

// Field values set by one file; paths in them resolve among that file's nodes, which start at
// `contextOffset` in the template that holds them.
struct TemplateFieldGroup {
    int contextOffset = 0;
    std::vector<FieldApplier> fields;
};

struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    // The declaring file's fields first, then overrides from files that instance it.
    std::vector<TemplateFieldGroup> groups;
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    int parent = -1;  // index into the template's nodes; -1 for a root
    std::vector<TemplateComponent> components;
};

class Template {
public:
    const std::string& Name() const { return m_Name; }
    const std::vector<TemplateNode>& Nodes() const { return m_Nodes; }
    const std::vector<int>& Roots() const { return m_Roots; }

private:
    friend class TemplateLoader;
    std::string m_Name;
    std::vector<TemplateNode> m_Nodes;  // parents before children
    std::vector<int> m_Roots;
};

using TemplatePtr = std::shared_ptr<const Template>;

// Loads templates by name ("prefabs/Ball" is content/prefabs/Ball.json) and keeps them.
// Where a data asset comes from, for its parser: the name it is known by ("se_button" for
// "sounds/banks/se_button") and the file label for error messages.
class TemplateLibrary;
struct AssetSource {
    std::string name;
    std::string file;
    TemplateLibrary* library = nullptr;  // for assets that name templates or other assets

    // A context for field codecs reading `field` of this asset.
    ParseContext Field(const std::string& field) const {
        ParseContext context;
        context.file = file;
        context.location = field;
        context.templates = library;
        return context;
    }
};

// A data asset type T reads itself from its file's root value with
//   static Result<T> ParseAsset(const JsonValue& json, const AssetSource& source);
template <class T>
concept DataAsset = requires(const JsonValue& json, const AssetSource& source) {
    { T::ParseAsset(json, source) } -> std::same_as<Result<T>>;
};

template <class T>
using AssetPtr = std::shared_ptr<const T>;

class TemplateLibrary {
public:
    TemplateLibrary(std::filesystem::path contentRoot, const TagsAndLayers& tagsAndLayers,
                    const ComponentRegistry& registry = ComponentRegistry::Global());

    Result<TemplatePtr> Load(std::string_view name);
    // Parses a template that is not a file (tests, generated content); `label` names it in errors.
    Result<TemplatePtr> Parse(const nlohmann::json& json, std::string_view label);
    // Parses a file's text, e.g. one read from elsewhere.
    Result<TemplatePtr> ParseText(std::string_view text, std::string_view label);

    // Small JSON data assets (stage lists, sound banks, setups) by name, cached per type.
    template <DataAsset T>
    Result<AssetPtr<T>> LoadAsset(std::string_view name) {
        std::string key = std::string(typeid(T).name()) + ":" + std::string(name);
        auto cached = m_Assets.find(key);
        if (cached != m_Assets.end()) return std::static_pointer_cast<const T>(cached->second);
        auto json = ReadContentJson(name);
        if (!json) return json.GetError();
        size_t slash = name.rfind('/');
        AssetSource source{std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)),
                           "content/" + std::string(name) + ".json", this};
        auto parsed = T::ParseAsset(json->Root(), source);
        if (!parsed) return parsed.GetError();
        auto asset = std::make_shared<const T>(std::move(parsed.Value()));
        m_Assets.emplace(std::move(key), asset);
        return AssetPtr<T>(asset);
    }

    // Turns the text of a file in another format into template JSON; `label` names the file
    // in errors, and what else it reads comes from `contentRoot` (the library's). Used for names
    // with no .json file but one with the extension.
    using SourceConverter = std::function<Result<JsonDocument>(
        std::string_view text, const std::string& label, const std::filesystem::path& contentRoot)>;
    static void RegisterSourceConverter(std::string extension, SourceConverter converter);

    const std::filesystem::path& ContentRoot() const { return m_ContentRoot; }
    void Clear() {
        m_Cache.clear();
        m_Assets.clear();
    }

private:
    friend class TemplateLoader;
    // The JSON of content/<name>.json (or a converted file of another format), or an error
    // naming the file.
    Result<JsonDocument> ReadContentJson(std::string_view name, std::string* fileLabel = nullptr) const;
    static std::map<std::string, SourceConverter>& SourceConverters();
    std::filesystem::path m_ContentRoot;
    const TagsAndLayers* m_TagsAndLayers;
    const ComponentRegistry* m_Registry;
    std::map<std::string, TemplatePtr, std::less<>> m_Cache;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> m_Assets;
    std::vector<std::string> m_Loading;  // files being loaded, to report a template that includes itself
};

// Makes an instance. Awake and OnEnable of the active parts run before this returns, with
// every field (and reference) already set. The template's own placement is kept, relative
// to `parent` when one is given.
GameObject& Instantiate(Scene& scene, const Template& source, Transform* parent = nullptr);
// The same at a given world placement.
GameObject& Instantiate(Scene& scene, const Template& source, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
// Every root of a scene file.
std::vector<GameObject*> InstantiateAll(Scene& scene, const Template& source);

// A field that names another template ("prefabs/Ball"); the template is loaded (and checked)
// when the file that names it loads.
template <>
struct FieldCodec<TemplatePtr> {
    static Result<Producer<TemplatePtr>> Parse(const JsonValue& json, const ParseContext& context);
};

// A field that names a data asset; it loads (and is checked) with the file that names it.
template <DataAsset T>
struct FieldCodec<AssetPtr<T>> {
    static Result<Producer<AssetPtr<T>>> Parse(const JsonValue& json, const ParseContext& context) {
        if (json.IsNull()) return Constant(AssetPtr<T>());
        if (!json.IsText())
            return context.Fail(std::string("expected an asset name, got ") + json.KindName());
        if (context.templates == nullptr) return context.Fail("assets cannot be named here");
        auto loaded = context.templates->template LoadAsset<T>(json.Text().Value());
        if (!loaded)
            return Error{loaded.ErrorMessage() + "\n  named by " + context.file + ": " + context.location};
        return Constant(loaded.Value());
    }
};

}  // namespace keldra::engine

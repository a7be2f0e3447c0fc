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
// and flags and gains its components and children. Object paths in fields are relative to
// the root ("." is the root itself); in a scene file they begin with a root's name.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Result.h"

namespace keldra::engine {

class TagsAndLayers;
class Scene;
class GameObject;
class Transform;

struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    int contextOffset = 0;  // where the nodes of the file that declared it start
    std::vector<FieldApplier> fields;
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
class TemplateLibrary {
public:
    TemplateLibrary(std::filesystem::path contentRoot, const TagsAndLayers& tagsAndLayers,
                    const ComponentRegistry& registry = ComponentRegistry::Global());

    Result<TemplatePtr> Load(std::string_view name);
    // Parses a template that is not a file (tests, generated content); `label` names it in errors.
    Result<TemplatePtr> Parse(const nlohmann::json& json, std::string_view label);
    // Parses a file's text, e.g. one read from elsewhere.
    Result<TemplatePtr> ParseText(std::string_view text, std::string_view label);

    const std::filesystem::path& ContentRoot() const { return m_ContentRoot; }
    void Clear() { m_Cache.clear(); }

private:
    friend class TemplateLoader;
    std::filesystem::path m_ContentRoot;
    const TagsAndLayers* m_TagsAndLayers;
    const ComponentRegistry* m_Registry;
    std::map<std::string, TemplatePtr, std::less<>> m_Cache;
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
    static Result<Producer<TemplatePtr>> Parse(const nlohmann::json& json, const ParseContext& context);
};

// The closest known name, for "did you mean" hints; empty when nothing is close.
std::string ClosestName(std::string_view wrong, const std::vector<std::string>& known);

}  // namespace keldra::engine

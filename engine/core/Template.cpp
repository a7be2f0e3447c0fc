/*
 * Turns JSON object trees into checked templates, and templates into live objects. TemplateLibrary
 * finds a file by name, hands its JSON to a new TemplateLoader and caches the result. The loader
 * flattens the tree into one node list, then parses component fields into appliers, then checks
 * references between objects. A nested template, or a field that names one, goes back into
 * TemplateLibrary::Load before the outer file is done, and m_Loading records that chain.
 * Instantiate and InstantiateAll let TemplateInstancer build everything inactive, replay the
 * appliers and then activate the roots.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TagsAndLayers.h"

namespace keldra::engine {

using nlohmann::json;

namespace {
const std::vector<std::string> NODE_KEYS = {"name",     "template", "active", "tag",        "layer",
                                            "position", "rotation", "scale",  "components", "children"};
const std::vector<std::string> COMPONENT_KEYS = {"type", "enabled", "fields"};
}  // namespace

// Loads one file and is then thrown away. The passes in Load must keep their order: fields may
// name objects that come later in the file, and a referenced component may be declared after the
// field that wants it.
class TemplateLoader {
public:
    // m_File is declared before m_SharedFile and so is initialised first; m_SharedFile has to copy
    // m_File, since the parameter has been moved from by then.
    TemplateLoader(TemplateLibrary& library, std::string file)
        : m_Library(library),
          m_File(std::move(file)),
          m_SharedFile(std::make_shared<const std::string>(m_File)) {}

    Result<TemplatePtr> Load(const json& root, std::string defaultName) {
        m_Template = std::make_shared<Template>();
        m_Template->m_Name = defaultName;
        if (!root.is_object()) return Fail("", "expected an object at the top of the file");
        if (root.contains("objects")) {
            if (root.size() != 1) return Fail("", "a scene file holds only \"objects\"");
            const json& objects = root["objects"];
            if (!objects.is_array() || objects.empty()) return Fail("objects", "expected a list of objects");
            // A parent of -1 makes each entry a root. Unnamed ones are called "GameObject", while
            // the root of a single-object file falls back to the name passed in.
            for (const json& object : objects) {
                if (Status status = BuildNode(object, -1, "objects", "GameObject"); !status)
                    return status.GetError();
            }
        } else if (Status status = BuildNode(root, -1, "objects", defaultName); !status) {
            return status.GetError();
        }
        // Runs after the whole tree is built, so that Resolve can find a path to any node,
        // including a later sibling of the one that holds the field.
        for (const PendingComponents& pending : m_Pending) {
            if (Status status = ParseComponents(pending); !status) return status.GetError();
        }
        // Waits until every component list is complete, because overrides and later nodes may
        // still add the component that a reference asks for.
        for (const Requirement& requirement : m_Requirements) {
            if (Status status = CheckRequirement(requirement); !status) return status.GetError();
        }
        return TemplatePtr(m_Template);
    }

private:
    struct PendingComponents {
        // Points into the JSON given to Load, which must stay alive and unchanged until the
        // component pass is over.
        const json* components;
        int node;
        std::string location;
        bool instanceRoot;  // the node is an instance of another template
    };
    // A reference found while parsing fields: the node it resolved to, a test for the wanted
    // component type, and where to report a miss.
    struct Requirement {
        int node;
        std::function<bool(const Component&)> isWanted;
        std::string location;
    };

    Error Fail(const std::string& location, const std::string& what) const {
        return Error{m_File + ": " + (location.empty() ? "" : location + ": ") + what};
    }

    std::vector<TemplateNode>& Nodes() { return m_Template->m_Nodes; }

    // Touches just the parts that the JSON gives. On an instance the target already holds the
    // placement of the nested root, so a missing key keeps that value.
    Status ReadPlacement(const json& source, TemplateNode& target, const std::string& location) {
        JsonValue node(source, m_SharedFile, location);
        ParseContext context{m_File, location, {}, {}};
        if (auto position = node.Find("position")) {
            context.location = position->Path();
            float v[3] = {0, 0, 0};
            if (Status s = ReadNumbers(*position, context, 2, 3, v); !s) return s;
            target.position = {v[0], v[1], v[2]};
        }
        if (auto rotation = node.Find("rotation")) {
            context.location = rotation->Path();
            // One number is the angle about z, the usual turn of a flat stage object.
            float v[3] = {0, 0, 0};
            if (rotation->IsNumber()) {
                auto angle = rotation->Float();
                if (!angle) return angle.GetError();
                v[2] = angle.Value();
            } else if (Status s = ReadNumbers(*rotation, context, 3, 3, v); !s) {
                return s;
            }
            target.rotation = Quat::Euler(v[0], v[1], v[2]);
        }
        if (auto scale = node.Find("scale")) {
            context.location = scale->Path();
            // Starts at 1 and not 0, so a list of two numbers leaves the z scale at 1 instead of
            // flattening the object.
            float v[3] = {1, 1, 1};
            if (scale->IsNumber()) {
                auto uniform = scale->Float();
                if (!uniform) return uniform.GetError();
                v[0] = v[1] = v[2] = uniform.Value();
            } else if (Status s = ReadNumbers(*scale, context, 2, 3, v); !s) {
                return s;
            }
            target.scale = {v[0], v[1], v[2]};
        }
        return {};
    }

    // Overwrites just the flags that are present, like ReadPlacement, so an instance inherits the
    // name, active state, tag and layer of the nested root unless its own node sets them.
    Status ReadFlags(const json& node, TemplateNode& target, const std::string& location) {
        if (node.contains("name")) {
            if (!node["name"].is_string()) return Fail(location + "/name", "expected text");
            target.name = node["name"].get<std::string>();
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) return Fail(location + "/active", "expected true or false");
            target.active = node["active"].get<bool>();
        }
        const TagsAndLayers& names = *m_Library.m_TagsAndLayers;
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) return Fail(location + "/tag", "expected a tag name");
            std::string tag = node["tag"].get<std::string>();
            if (!names.HasTag(tag))
                return Fail(location + "/tag", "unknown tag '" + tag + "'" + DidYouMean(tag, names.Tags()) +
                                                   "; tags are listed in content/project.json");
            target.tag = tag;
        }
        if (node.contains("layer")) {
            const json& layer = node["layer"];
            if (layer.is_number_integer()) {
                int index = layer.get<int>();
                if (index < 0 || index >= TagsAndLayers::LAYER_COUNT)
                    return Fail(location + "/layer", "layer index must be 0..31");
                target.layer = index;
            } else if (layer.is_string()) {
                int index = names.LayerIndex(layer.get<std::string>());
                // LayerIndex also gives -1 for an empty name, so "layer": "" is reported here and
                // does not pick an unnamed layer.
                if (index < 0)
                    return Fail(location + "/layer", "unknown layer '" + layer.get<std::string>() +
                                                         "'; layers are named in content/project.json");
                target.layer = index;
            } else {
                return Fail(location + "/layer", "expected a layer name or index");
            }
        }
        return {};
    }

    // Appends the node and then its subtree, depth first, so a parent always has a lower index
    // than its children. Build relies on that order when it links transforms.
    Status BuildNode(const json& node, int parent, const std::string& parentLocation,
                     const std::string& defaultName) {
        if (!node.is_object()) return Fail(parentLocation, "expected an object for each object");
        std::string name = defaultName;
        // A name that isn't text is passed over here, as this name is for the error location and a
        // fresh node; ReadFlags then reports the wrong type.
        if (node.contains("name") && node["name"].is_string()) name = node["name"].get<std::string>();
        std::string location = parentLocation + "/" + name;
        for (const auto& [key, value] : node.items()) {
            if (std::find(NODE_KEYS.begin(), NODE_KEYS.end(), key) == NODE_KEYS.end())
                return Fail(location, "unknown key '" + key + "'" + DidYouMean(key, NODE_KEYS));
        }

        // The index the next node will get. It also fits a nested template, whose root is the
        // first node copied: with 5 nodes present, a template of 3 takes 5 to 7 and its root is 5.
        int index = static_cast<int>(Nodes().size());
        if (node.contains("template")) {
            if (Status s = ExpandNested(node, parent, location); !s) return s;
        } else {
            TemplateNode fresh;
            fresh.name = name;
            fresh.parent = parent;
            Nodes().push_back(std::move(fresh));
        }
        // Only nodes at the top of this file become roots. The root of a nested template is listed
        // here just when the instance itself has no parent.
        if (parent < 0) m_Template->m_Roots.push_back(index);
        // The node is looked up by index each time and no reference is kept, because building
        // children grows the vector and may move its elements.
        if (Status s = ReadFlags(node, Nodes()[static_cast<size_t>(index)], location); !s) return s;
        if (Status s = ReadPlacement(node, Nodes()[static_cast<size_t>(index)], location); !s) return s;

        if (node.contains("components")) {
            if (!node["components"].is_array()) return Fail(location + "/components", "expected a list");
            // Only noted for now. The last value tells ParseComponents to merge with the
            // components that came with the nested root.
            m_Pending.push_back({&node["components"], index, location, node.contains("template")});
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array()) return Fail(location + "/children", "expected a list of objects");
            for (const json& child : children) {
                // On an instance these come after the nodes copied from the nested template and
                // hang from its root, beside the children it brought along.
                if (Status s = BuildNode(child, index, location, "GameObject"); !s) return s;
            }
        }
        return {};
    }

    // Copies the nodes of another template to the end of this list. The source is shared through
    // the cache, so indices are shifted in the copies and never in the source.
    Status ExpandNested(const json& node, int parent, const std::string& location) {
        if (!node["template"].is_string()) return Fail(location + "/template", "expected a template name");
        std::string name = node["template"].get<std::string>();
        auto nested = m_Library.Load(name);
        // Each level adds its own line, so an error deep down lists the chain of files that led to
        // it.
        if (!nested) return Error{nested.ErrorMessage() + "\n  used by " + m_File + ": " + location};
        const Template& source = *nested.Value();
        // An instance stands for one node, which takes the flags, placement and children given
        // here, so there must be exactly one root to receive them.
        if (source.Roots().size() != 1)
            return Fail(location + "/template", "'" + name + "' is a scene file, not a template");
        int base = static_cast<int>(Nodes().size());
        for (const TemplateNode& copied : source.Nodes()) {
            TemplateNode shifted = copied;
            // With base 5, a copied parent of 0 becomes 5, while the nested root, whose parent is
            // -1, goes under the parent of the instance.
            shifted.parent = copied.parent < 0 ? parent : copied.parent + base;
            for (TemplateComponent& component : shifted.components) {
                // Adds up over several levels: a group at 0 in its own file is at 3 once that file
                // is instanced at node 3, and at 13 when the result is instanced at node 10. Node
                // indices inside the appliers stay as parsed.
                for (TemplateFieldGroup& group : component.groups) group.contextOffset += base;
            }
            Nodes().push_back(std::move(shifted));
        }
        return {};
    }

    // Walks a path down the node list and returns the node index, or nothing when a segment has no
    // match. With one root the walk starts at that root, so its own name is not part of the path.
    // With several it starts at -1, the parent of all roots, so the first segment picks a root:
    // "A/B" finds root A, then B below it.
    std::optional<int> Resolve(std::string_view path) const {
        const auto& nodes = m_Template->m_Nodes;
        const auto& roots = m_Template->m_Roots;
        if (roots.empty()) return std::nullopt;
        int current = -1;
        bool single = roots.size() == 1;
        if (single) {
            current = roots[0];
            if (path.empty() || path == ".") return current;
        }
        while (!path.empty()) {
            size_t slash = path.find('/');
            std::string_view segment = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            int found = -1;
            for (size_t i = 0; i < nodes.size(); ++i) {
                // Among siblings of the same name the first in the list wins.
                if (nodes[i].parent == current && nodes[i].name == segment) {
                    found = static_cast<int>(i);
                    break;
                }
            }
            if (found < 0) return std::nullopt;
            current = found;
        }
        // Still -1 only for an empty path in a file with several roots, which names no object.
        return current < 0 ? std::nullopt : std::optional<int>(current);
    }

    // Checks each entry against the registry and turns its field values into appliers. Values are
    // parsed once here, so mistakes surface at load time and making an instance just runs the
    // appliers.
    Status ParseComponents(const PendingComponents& pending) {
        const ComponentRegistry& registry = *m_Library.m_Registry;
        for (const json& entry : *pending.components) {
            std::string base = pending.location + "/components";
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                return Fail(base, "each component is an object with a \"type\"");
            std::string typeName = entry["type"].get<std::string>();
            std::string location = base + "/" + typeName;
            for (const auto& [key, value] : entry.items()) {
                if (std::find(COMPONENT_KEYS.begin(), COMPONENT_KEYS.end(), key) == COMPONENT_KEYS.end())
                    return Fail(location, "unknown key '" + key + "'" + DidYouMean(key, COMPONENT_KEYS));
            }
            const ComponentType* type = registry.Find(typeName);
            if (type == nullptr)
                return Fail(location, "unknown component type '" + typeName + "'" +
                                          DidYouMean(typeName, registry.Names()));
            TemplateComponent component;
            component.type = type;
            if (entry.contains("enabled")) {
                if (!entry["enabled"].is_boolean())
                    return Fail(location + "/enabled", "expected true or false");
                component.enabled = entry["enabled"].get<bool>();
            }
            std::vector<FieldApplier> fields;
            if (entry.contains("fields")) {
                const json& values = entry["fields"];
                if (!values.is_object())
                    return Fail(location + "/fields", "expected an object of field values");
                for (const auto& [fieldName, value] : values.items()) {
                    const FieldParser* parser = type->FindField(fieldName);
                    if (parser == nullptr)
                        return Fail(location, "unknown field '" + fieldName + "'" +
                                                  DidYouMean(fieldName, type->FieldNames()));
                    ParseContext context{
                        m_File, location + "/" + fieldName,
                        [this](std::string_view path) { return Resolve(path); },
                        [this](int node, std::function<bool(const Component&)> isWanted, std::string where) {
                            m_Requirements.push_back({node, std::move(isWanted), std::move(where)});
                        },
                        &m_Library};
                    auto applier = (*parser)(JsonValue(value, m_SharedFile, context.location), context);
                    if (!applier) return applier.GetError();
                    fields.push_back(std::move(applier.Value()));
                }
            }
            TemplateNode& target = Nodes()[static_cast<size_t>(pending.node)];
            // Paths in these fields resolve among this file's own nodes, which start at 0.
            TemplateFieldGroup group{0, std::move(fields)};
            if (pending.instanceRoot) {
                // On an instance of another template, a component of a type its root already has
                // gets these fields (and enabled flag) on top of its own instead of a twin.
                auto existing = std::find_if(target.components.begin(), target.components.end(),
                                             [type](const TemplateComponent& c) { return c.type == type; });
                if (existing != target.components.end()) {
                    // component.enabled is true when the key is absent, so copying it without this
                    // test would switch a disabled component back on.
                    if (entry.contains("enabled")) existing->enabled = component.enabled;
                    // Groups are applied in order, so one added last wins over the same field set
                    // by the nested file. It keeps its own offset because its paths belong to this
                    // file.
                    existing->groups.push_back(std::move(group));
                    continue;
                }
            }
            component.groups.push_back(std::move(group));
            target.components.push_back(std::move(component));
        }
        return {};
    }

    // Creates a component of each type on the node just to run the test on it, as the template
    // holds types and no instances. The probe is never attached and is destroyed at once.
    Status CheckRequirement(const Requirement& requirement) {
        const TemplateNode& node = Nodes()[static_cast<size_t>(requirement.node)];
        for (const TemplateComponent& component : node.components) {
            std::unique_ptr<Component> probe = component.type->Create();
            if (requirement.isWanted(*probe)) return {};
        }
        return Fail(requirement.location,
                    "object '" + node.name + "' has no component of the referenced type");
    }

    TemplateLibrary& m_Library;
    std::string m_File;
    std::shared_ptr<const std::string> m_SharedFile;  // for the views handed to field parsers
    std::shared_ptr<Template> m_Template;
    std::vector<PendingComponents> m_Pending;
    std::vector<Requirement> m_Requirements;
};

// Keeps the addresses of the tags and the registry, so both must outlive the library.
TemplateLibrary::TemplateLibrary(std::filesystem::path contentRoot, const TagsAndLayers& tagsAndLayers,
                                 const ComponentRegistry& registry)
    : m_ContentRoot(std::move(contentRoot)), m_TagsAndLayers(&tagsAndLayers), m_Registry(&registry) {}

namespace {

// Turns "prefabs/Ball" into "Ball", the default name of a root. An extension, if there is one,
// stays.
std::string StemOf(std::string_view name) {
    size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}
}  // namespace

// Prefers the .json file and tries the converters only when that cannot be opened. The label is
// set before anything can fail, so the caller can use it in its errors.
Result<JsonDocument> TemplateLibrary::ReadContentJson(std::string_view name, std::string* fileLabel) const {
    std::string label = "content/" + std::string(name) + ".json";
    if (fileLabel != nullptr) *fileLabel = label;
    // Names come from content files: keep them inside the content folder.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/' ||
        name.find('\\') != std::string_view::npos)
        return Error{label + ": not a name inside content/"};
    std::ifstream file(m_ContentRoot / (std::string(name) + ".json"), std::ios::binary);
    if (!file) {
        // Files of other formats (a level editor's maps) become template JSON through the
        // converter registered for their extension.
        for (const auto& [extension, convert] : SourceConverters()) {
            std::ifstream other(m_ContentRoot / (std::string(name) + extension), std::ios::binary);
            if (!other) continue;
            other.close();
            std::string otherLabel = "content/" + std::string(name) + extension;
            if (fileLabel != nullptr) *fileLabel = otherLabel;
            auto text = ReadTextFile(m_ContentRoot / (std::string(name) + extension), otherLabel);
            if (!text) return text.GetError();
            return convert(text.Value(), otherLabel, m_ContentRoot);
        }
        return Error{label + ": no such file"};
    }
    file.close();
    return ReadJsonFile(m_ContentRoot / (std::string(name) + ".json"), label);
}

// A static inside the function is created on first use, so converters can be registered while
// other static objects are still being set up. The map is shared by all libraries.
std::map<std::string, TemplateLibrary::SourceConverter>& TemplateLibrary::SourceConverters() {
    static std::map<std::string, SourceConverter> converters;
    return converters;
}

// The extension is appended to the name as it is, so it must include its dot. Registering it again
// replaces the earlier converter.
void TemplateLibrary::RegisterSourceConverter(std::string extension, SourceConverter converter) {
    SourceConverters()[std::move(extension)] = std::move(converter);
}

// Successful loads are cached under the name as given and share one template. Failures are not
// cached, so a later call reads the file again.
Result<TemplatePtr> TemplateLibrary::Load(std::string_view name) {
    auto cached = m_Cache.find(name);
    if (cached != m_Cache.end()) return cached->second;
    std::string label = "content/" + std::string(name) + ".json";
    // Tested before the file is read, since a loop would otherwise never end: A loads B, B asks
    // for A, and A is still in the list. Fields that name a template come through here too, so
    // they are held to the same rule.
    if (std::find(m_Loading.begin(), m_Loading.end(), name) != m_Loading.end())
        return Error{label + ": includes itself through \"template\""};
    // Errors name the file actually read (a converted map, not a .json that does not exist).
    auto parsed = ReadContentJson(name, &label);
    if (!parsed) return parsed.GetError();

    m_Loading.emplace_back(name);
    auto loaded = TemplateLoader(*this, label).Load(parsed->Raw(), StemOf(name));
    // Reached on failure as well, because errors come back as values. The name must go, or the
    // next attempt would be taken for a loop.
    m_Loading.pop_back();
    if (loaded) m_Cache.emplace(std::string(name), loaded.Value());
    return loaded;
}

// Neither looks in the cache nor adds to it, so each call builds a new template. Templates nested
// in it still load through the cache.
Result<TemplatePtr> TemplateLibrary::Parse(const json& source, std::string_view label) {
    return TemplateLoader(*this, std::string(label)).Load(source, StemOf(label));
}

Result<TemplatePtr> TemplateLibrary::ParseText(std::string_view text, std::string_view label) {
    auto parsed = ParseJson(text, std::string(label));
    if (!parsed) return parsed.GetError();
    return Parse(parsed->Raw(), label);
}

// A null value gives an empty pointer. Otherwise the template is loaded now and every instance
// gets the same shared pointer.
Result<Producer<TemplatePtr>> FieldCodec<TemplatePtr>::Parse(const JsonValue& json,
                                                             const ParseContext& context) {
    if (json.IsNull()) return Constant(TemplatePtr());
    if (!json.IsText()) return context.Fail(std::string("expected a template name, got ") + json.KindName());
    if (context.templates == nullptr) return context.Fail("templates cannot be named here");
    auto loaded = context.templates->Load(json.Text().Value());
    if (!loaded)
        return Error{loaded.ErrorMessage() + "\n  named by " + context.file + ": " + context.location};
    return Constant(loaded.Value());
}

// Builds every object with its components and fields while the new roots are still inactive,
// then activates the roots, so Awake sees a fully built instance.
class TemplateInstancer {
public:
    static std::vector<GameObject*> Build(Scene& scene, const Template& source, Transform* parent) {
        const auto& nodes = source.Nodes();
        std::vector<GameObject*> objects(nodes.size(), nullptr);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TemplateNode& node = nodes[i];
            GameObject& object = scene.CreateObject(node.name);
            // A root is held inactive whatever its node says, and Activate reads the node's flag
            // later. Other nodes take their flag at once, as an inactive root above them keeps
            // them quiet.
            object.m_ActiveSelf = node.parent >= 0 ? node.active : false;
            object.m_ActiveInHierarchy = false;
            object.m_Tag = node.tag;
            object.m_Layer = node.layer;
            Transform& transform = object.GetTransform();
            // Written straight into the fields, so the cached world values have to be marked stale
            // by hand below.
            transform.m_LocalPosition = node.position;
            transform.m_LocalRotation = node.rotation;
            transform.m_LocalScale = node.scale;
            transform.m_WorldDirty = false;
            transform.InvalidateWorld();
            Transform* newParent =
                node.parent >= 0 ? &objects[static_cast<size_t>(node.parent)]->GetTransform() : parent;
            if (newParent != nullptr) transform.SetParent(newParent, false);
            objects[i] = &object;
        }
        // Attach every component first (no callbacks yet: the roots are inactive), then set
        // fields, so a reference to a component on a later node finds it.
        std::vector<Component*> created;
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (const TemplateComponent& component : nodes[i].components) {
                std::unique_ptr<Component> instance = component.type->Create();
                instance->m_Enabled = component.enabled;
                created.push_back(instance.get());
                objects[i]->Attach(std::move(instance));
            }
        }
        size_t next = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (const TemplateComponent& component : nodes[i].components) {
                Component& instance = *created[next++];
                for (const TemplateFieldGroup& group : component.groups) {
                    // Cuts the list so that index 0 is the first node of the file that wrote the
                    // group. With an offset of 5, a reference to node 2 reaches objects[7].
                    InstanceContext context{std::span<GameObject* const>(objects).subspan(
                        static_cast<size_t>(group.contextOffset))};
                    for (const FieldApplier& apply : group.fields) apply(instance, context);
                }
            }
        }
        return objects;
    }

    static void Activate(const Template& source, const std::vector<GameObject*>& objects) {
        for (int root : source.Roots()) {
            GameObject* object = objects[static_cast<size_t>(root)];
            // A root marked inactive in the file stays so. The life check is needed because
            // activating one root runs component code, which may destroy a root that comes later.
            if (source.Nodes()[static_cast<size_t>(root)].active && object->IsAlive())
                object->SetActive(true);
        }
    }
};

GameObject& Instantiate(Scene& scene, const Template& source, Transform* parent) {
    auto objects = TemplateInstancer::Build(scene, source, parent);
    TemplateInstancer::Activate(source, objects);
    // All roots are built and activated, but just the first is returned; InstantiateAll gives the
    // rest.
    return *objects[static_cast<size_t>(source.Roots().front())];
}

// The root is moved between Build and Activate, so Awake already sees the final placement. Only
// the first root is moved.
GameObject& Instantiate(Scene& scene, const Template& source, Vec3 position, Quat rotation,
                        Transform* parent) {
    auto objects = TemplateInstancer::Build(scene, source, parent);
    Transform& root = objects[static_cast<size_t>(source.Roots().front())]->GetTransform();
    root.SetPosition(position);
    root.SetRotation(rotation);
    TemplateInstancer::Activate(source, objects);
    return root.GetGameObject();
}

// Returns the roots in file order, including those left inactive.
std::vector<GameObject*> InstantiateAll(Scene& scene, const Template& source) {
    auto objects = TemplateInstancer::Build(scene, source, nullptr);
    TemplateInstancer::Activate(source, objects);
    std::vector<GameObject*> roots;
    for (int root : source.Roots()) roots.push_back(objects[static_cast<size_t>(root)]);
    return roots;
}

}  // namespace keldra::engine

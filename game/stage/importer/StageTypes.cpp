/*
 * Turns types.json into a StageTypes table of object types, their shapes and the stage-wide rules,
 * or into one error naming the file and the place in it. StageTypes::Load reads the file and hands
 * the parsed JSON to Parse, which runs a StageTypesReader over it. The reader wraps JSON objects
 * in Entry, whose getters check a value and record its key, so the search for unknown keys has to
 * follow an object's last read. Names that refer to other entries are checked once the whole
 * document is read. The first failure ends the read.
 */
#include "game/stage/importer/StageTypes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/core/FieldCodec.h"
#include "engine/core/Json.h"
#include "engine/core/Template.h"

namespace keldra {

using nlohmann::json;

namespace {

// The bound is inclusive: ReadTarget accepts 0 to 15, so a target can address the first 16
// elements of a list field.
constexpr int MAX_LIST_INDEX = 15;

struct FormName {
    FieldForm form;
    const char* name;
};
// A target without "as" keeps the form FieldTarget starts with. A new form needs a row here, its
// name in ReadTarget's error text and its property type in both CheckForm and CheckShape.
constexpr FormName FORM_NAMES[] = {{FieldForm::VECTOR2, "vector2"},
                                   {FieldForm::MATERIAL_COLOR, "materialColor"}};

// Names that become object names or parts of object paths.
bool IsPathSegment(std::string_view name) {
    // "." and ".." are refused along with '/' because a path would read them as the current or
    // parent level instead of a child. "Gate/Left" fails, while "Gate.Left" passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// A template name inside content/, such as "prefabs/Spring".
bool IsContentName(std::string_view name) {
    // These tests refuse empty path segments: "/Spring", "prefabs/" and "prefabs//Spring" all fail
    // here.
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find("//") != std::string_view::npos)
        return false;
    // The dot is not in the accepted set, so "prefabs/../Spring" and "prefabs/Spring.json" both
    // fail, as do spaces and backslashes. The ranges are spelled out, so the result does not
    // depend on the locale.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '/';
    });
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
    return text;
}

// One JSON object of types.json. Every key read is marked known; CheckNoOtherKeys then refuses
// whatever was not, so a misspelt key is an error and never silently ignored.
class Entry {
public:
    // The value and the file label are kept by address, so both must outlive the Entry. The
    // location is owned, because callers build it on the spot from temporaries.
    Entry(const json& value, const std::string& file, std::string location)
        : m_Json(&value), m_File(&file), m_Location(std::move(location)) {}

    const std::string& Location() const { return m_Location; }
    const std::string& File() const { return *m_File; }

    // An empty key blames the object itself. With file "types.json", location "types/Spring" and
    // key "prefab", the text starts "types.json: types/Spring/prefab: "; without the key it starts
    // "types.json: types/Spring: ". At the root without a key the location part drops out.
    engine::Error Fail(std::string_view key, const std::string& what) const {
        std::string where = key.empty() ? m_Location : At(key);
        return engine::Error{*m_File + ": " + (where.empty() ? "" : where + ": ") + what};
    }
    // The root has an empty location, so its keys get no leading slash: "stage" at the root, then
    // "stage/lists" one level down.
    std::string At(std::string_view key) const {
        return m_Location.empty() ? std::string(key) : m_Location + "/" + std::string(key);
    }

    // The value of `key`, or null when it is absent.
    const json* Raw(std::string_view key) {
        // The key is recorded before the lookup, so an optional key that is absent still counts as
        // known and can be suggested for a misspelt one. Calling this merely to test for presence
        // has the same effect.
        m_Known.emplace(key);
        auto found = m_Json->find(key);
        return found == m_Json->end() ? nullptr : &*found;
    }

    engine::Status Text(std::string_view key, std::string& out, bool required) {
        const json* value = Raw(key);
        // An absent optional key leaves `out` as the caller set it. That is how defaults work in
        // these getters, and how ReadShape lets a shape inherit the prefab of its type.
        if (value == nullptr) return required ? Fail(key, "missing") : engine::Status{};
        if (!value->is_string())
            return Fail(key, std::string("expected text, got ") + engine::JsonTypeName(*value));
        out = value->get<std::string>();
        return {};
    }

    engine::Status Number(std::string_view key, double& out, bool required) {
        const json* value = Raw(key);
        if (value == nullptr) return required ? Fail(key, "missing") : engine::Status{};
        // The type test has to come first, since get<double> throws on a value that is not a
        // number. Whole numbers are accepted too, so 100 and 100.0 read alike.
        if (!value->is_number() || !std::isfinite(value->get<double>()))
            return Fail(key, std::string("expected a number, got ") + engine::JsonTypeName(*value));
        out = value->get<double>();
        return {};
    }

    engine::Status Whole(std::string_view key, int& out, int low, int high) {
        const json* value = Raw(key);
        if (value == nullptr) return {};
        // The range is tested as long long, before narrowing to int. Otherwise 4294967299 could
        // wrap to 3 and pass as a list index. A number written with a fraction part, such as 3.0,
        // is not an integer to the JSON library and is refused.
        if (!value->is_number_integer() || value->get<long long>() < low || value->get<long long>() > high)
            return Fail(
                key, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        out = value->get<int>();
        return {};
    }

    engine::Status Flag(std::string_view key, bool& out) {
        const json* value = Raw(key);
        if (value == nullptr) return {};
        // Only JSON true and false pass; 0, 1 and "true" are errors.
        if (!value->is_boolean())
            return Fail(key, std::string("expected true or false, got ") + engine::JsonTypeName(*value));
        out = value->get<bool>();
        return {};
    }

    engine::Status Names(std::string_view key, std::vector<std::string>& out, bool required) {
        const json* value = Raw(key);
        if (value == nullptr) return required ? Fail(key, "missing") : engine::Status{};
        if (!value->is_array())
            return Fail(key, std::string("expected a list of names, got ") + engine::JsonTypeName(*value));
        // Names are appended and `out` is not cleared first, so callers pass a fresh list. When an
        // item is refused, the names before it are already in `out`.
        for (const json& item : *value) {
            if (!item.is_string()) return Fail(key, "expected a list of names");
            out.push_back(item.get<std::string>());
        }
        return {};
    }

    // `each(name, entry)` for every entry of an object of named entries ({"Spring": {...}}).
    template <class Each>
    engine::Status Named(std::string_view key, bool required, Each each) {
        const json* value = Raw(key);
        if (value == nullptr) return required ? Fail(key, "missing") : engine::Status{};
        if (!value->is_object())
            return Fail(
                key, std::string("expected an object of named entries, got ") + engine::JsonTypeName(*value));
        // nlohmann::json keeps an object's members in a sorted map, so entries arrive in byte
        // order of their names, not in file order, and no name arrives twice. The lists built from
        // here inherit that order.
        for (const auto& [name, item] : value->items()) {
            if (!item.is_object())
                return Fail(key, "'" + name + "' must be an object, got " + engine::JsonTypeName(item));
            Entry entry(item, *m_File, At(key) + "/" + name);
            // The callback must run before the key check, because its getters are what mark the
            // entry's keys as known. A key the callback skips on some path is refused on that
            // path.
            if (engine::Status status = each(name, entry); !status) return status;
            if (engine::Status status = entry.CheckNoOtherKeys(); !status) return status;
        }
        return {};
    }

    // `each(entry)` for a nested object.
    template <class Each>
    engine::Status Nested(std::string_view key, bool required, Each each) {
        const json* value = Raw(key);
        if (value == nullptr) return required ? Fail(key, "missing") : engine::Status{};
        if (!value->is_object())
            return Fail(key, std::string("expected an object, got ") + engine::JsonTypeName(*value));
        Entry entry(*value, *m_File, At(key));
        // The nested object has its own Entry and so its own set of known keys; a key accepted by
        // the parent means nothing inside it.
        if (engine::Status status = each(entry); !status) return status;
        return entry.CheckNoOtherKeys();
    }

    // `each(entry)` for every object of a list.
    template <class Each>
    engine::Status List(std::string_view key, Each each) {
        const json* value = Raw(key);
        // A list is optional: an absent key succeeds without a single call of `each`.
        if (value == nullptr) return {};
        return EachObject(*value, *m_File, At(key), each);
    }

    // `each(entry)` for every object of the list `list`, found at `where` in `file`.
    template <class Each>
    static engine::Status EachObject(const json& list, const std::string& file, const std::string& where,
                                     Each each) {
        // File and place come as arguments, not from an Entry, so that ReadStageProperties can
        // also use this for lists stored under freely chosen names. Those names are not keys an
        // Entry could know in advance.
        if (!list.is_array())
            return engine::Error{file + ": " + where + ": expected a list, got " +
                                 engine::JsonTypeName(list)};
        for (size_t i = 0; i < list.size(); ++i) {
            // Positions count from 0, so the second entry of stage/lists is reported as
            // "stage/lists[1]".
            std::string at = where + "[" + std::to_string(i) + "]";
            if (!list[i].is_object()) return engine::Error{file + ": " + at + ": expected an object"};
            Entry entry(list[i], file, at);
            if (engine::Status status = each(entry); !status) return status;
            if (engine::Status status = entry.CheckNoOtherKeys(); !status) return status;
        }
        return {};
    }

    engine::Status CheckNoOtherKeys() const {
        // Copied from the ordered set, so the names in the error text come out sorted.
        std::vector<std::string> known(m_Known.begin(), m_Known.end());
        for (const auto& [key, value] : m_Json->items()) {
            if (m_Known.contains(key)) continue;
            // An empty result means no accepted key is close enough to suggest, and the message
            // then lists the accepted ones. Reporting stops at the first unknown key.
            std::string close = engine::ClosestName(key, known);
            return Fail(key, "unknown key" + (close.empty() ? " (expected one of " + JoinNames(known) + ")"
                                                            : " (did you mean '" + close + "'?)"));
        }
        return {};
    }

private:
    // Not owned. The callers in this code test that the value is an object before they build an
    // Entry on it.
    const json* m_Json;
    const std::string* m_File;
    std::string m_Location;
    // The keys asked for so far, present or not. It only grows, so CheckNoOtherKeys gives a
    // meaningful answer only after the last getter call.
    std::set<std::string, std::less<>> m_Known;
};

}  // namespace

// A negative index means the whole field. Component "Spring", field "points" and index 2 give
// "Spring.points[2]"; index -1 gives "Spring.points".
std::string FieldTarget::Describe() const {
    std::string text = component + "." + field;
    if (index >= 0) text += "[" + std::to_string(index) + "]";
    return text;
}

// Null means the type does not take this shape. The pointer leads into `shapes`, so it is valid
// only while that list stays unchanged.
const ShapeRule* ObjectType::FindShape(TiledShape shape) const {
    for (const ShapeRule& rule : shapes) {
        if (rule.shape == shape) return &rule;
    }
    return nullptr;
}

// Compares exactly, including case, and returns null for an unknown name. CheckShape uses this to
// verify the names a shape lists as required.
const PropertyRule* ObjectType::FindProperty(std::string_view property) const {
    for (const PropertyRule& rule : properties) {
        if (rule.name == property) return &rule;
    }
    return nullptr;
}

std::vector<std::string> ObjectType::PropertyNames() const {
    std::vector<std::string> names;
    for (const PropertyRule& rule : properties) names.push_back(rule.name);
    return names;
}

// Builds the phrase for messages: commas between the names and " or " before the last. Point,
// rectangle and ellipse in that order give "a point, a rectangle or an ellipse"; a single shape
// gets no separator.
std::string ObjectType::ShapeList() const {
    std::string text;
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::string shape = TiledShapeName(shapes[i].shape);
        if (i > 0) text += i + 1 == shapes.size() ? " or " : ", ";
        text += (shape == "ellipse" ? "an " : "a ") + shape;
    }
    return text;
}

// CheckShape resolves the names under a shape's stageProperties through this, and takes null as a
// reference to a property the stage does not declare.
const PropertyRule* StageRules::FindProperty(std::string_view property) const {
    for (const PropertyRule& rule : properties) {
        if (rule.name == property) return &rule;
    }
    return nullptr;
}

std::vector<std::string> StageRules::PropertyNames() const {
    std::vector<std::string> names;
    for (const PropertyRule& rule : properties) names.push_back(rule.name);
    return names;
}

// A linear scan that returns a pointer into m_Types. Adding a type may move the list's storage, so
// do not hold the result across changes to the table.
const ObjectType* StageTypes::FindType(std::string_view name) const {
    for (const ObjectType& type : m_Types) {
        if (type.name == name) return &type;
    }
    return nullptr;
}

// CheckTypeNames hands these to DidYouMean as the candidates for a misspelt type name.
std::vector<std::string> StageTypes::TypeNames() const {
    std::vector<std::string> names;
    for (const ObjectType& type : m_Types) names.push_back(type.name);
    return names;
}

std::vector<std::string> StageTypes::Prefabs() const {
    // The set merges prefabs shared by several shapes and sorts them. Looking at shapes alone is
    // enough, because ReadShape has already copied a type's prefab into each shape that names none
    // of its own.
    std::set<std::string> prefabs;
    for (const ObjectType& type : m_Types) {
        for (const ShapeRule& shape : type.shapes) {
            if (!shape.prefab.empty()) prefabs.insert(shape.prefab);
        }
    }
    return {prefabs.begin(), prefabs.end()};
}

// Reads types.json in two steps: each entry as it is written, then the checks that relate
// entries to each other (type names, stage children, stage components and properties).
class StageTypesReader {
public:
    // The label is held by reference and must outlive the reader; Parse creates and uses the
    // reader within one expression.
    explicit StageTypesReader(const std::string& label) : m_Label(label) {}

    engine::Result<StageTypes> Read(const json& document) {
        if (!document.is_object())
            return engine::Error{m_Label + ": expected an object, got " + engine::JsonTypeName(document)};
        Entry root(document, m_Label, "");
        if (engine::Status status = ReadScale(root); !status) return status.GetError();
        if (engine::Status status = root.Nested(
                "stage", true, [this](Entry& stage) -> engine::Status { return ReadStage(stage); });
            !status)
            return status.GetError();
        if (engine::Status status =
                root.Named("types", true,
                           [this](const std::string& name, Entry& entry) -> engine::Status {
                               return ReadType(name, entry);
                           });
            !status)
            return status.GetError();
        // Has to follow the reads of the scale, stage and types: before them, those keys would
        // still be unknown and be refused.
        if (engine::Status status = root.CheckNoOtherKeys(); !status) return status.GetError();
        // Runs last because stage/lists and stage/counts name types that are read after the stage,
        // and the lookups need the complete table.
        if (engine::Status status = CheckReferences(); !status) return status.GetError();
        // The table is moved out, so a reader serves a single successful Read.
        return std::move(m_Types);
    }

private:
    engine::Error Fail(const std::string& location, const std::string& what) const {
        return engine::Error{m_Label + ": " + location + ": " + what};
    }

    engine::Status ReadScale(Entry& root) {
        double pixels = 0;
        if (engine::Status status = root.Number("pixelsPerUnit", pixels, true); !status) return status;
        // 0 is refused and 10000 is accepted. The test works on the double, before the value is
        // narrowed to float.
        if (!(pixels > 0 && pixels <= 10000))
            return root.Fail("pixelsPerUnit", "must be above 0 and at most 10000");
        m_Types.m_PixelsPerUnit = static_cast<float>(pixels);
        const json* area = root.Raw("playArea");
        // The order of these tests matters: two elements must exist before they are indexed, and
        // each must be a number before get<double>, which would throw otherwise. [16, 9] passes,
        // while [16, 0] and [16] do not.
        if (area == nullptr || !area->is_array() || area->size() != 2 || !(*area)[0].is_number() ||
            !(*area)[1].is_number() || !((*area)[0].get<double>() > 0) || !((*area)[1].get<double>() > 0))
            return root.Fail("playArea", "expected [width, height] in world units, both above 0");
        m_Types.m_PlayArea = {(*area)[0].get<float>(), (*area)[1].get<float>()};
        return {};
    }

    // ---- the stage as a whole

    engine::Status ReadStage(Entry& stage) {
        StageRules& rules = m_Types.m_Stage;
        // Components come before properties and lists, because CheckOnRoot compares their targets
        // with the stored component list. Read later, each such target would fail.
        if (engine::Status status = ReadStageComponents(stage); !status) return status;
        if (engine::Status status = ReadStageChildren(stage); !status) return status;
        if (engine::Status status =
                stage.Named("properties", false,
                            [&rules, this](const std::string& name, Entry& entry) -> engine::Status {
                                PropertyRule rule;
                                if (engine::Status s = ReadProperty(name, entry, rule); !s) return s;
                                // A stage property may go without a target, unlike a property of
                                // an object type, which CheckType refuses without one. Shapes can
                                // still pick up such a property by name through stageProperties.
                                if (rule.target) {
                                    if (engine::Status s = CheckOnRoot(entry, *rule.target); !s) return s;
                                }
                                rules.properties.push_back(std::move(rule));
                                return engine::Status{};
                            });
            !status)
            return status;
        if (engine::Status status =
                stage.List("lists",
                           [&rules, this](Entry& entry) -> engine::Status {
                               ListRule rule;
                               if (engine::Status s = entry.Names("types", rule.types, true); !s) return s;
                               if (engine::Status s = ReadTarget(entry, rule.target, false); !s) return s;
                               // The index key is read by ReadTarget and so counts as known;
                               // without this test it would be accepted on a list rule.
                               if (rule.target.index >= 0)
                                   return entry.Fail("index", "a list fills the whole field");
                               if (engine::Status s = CheckOnRoot(entry, rule.target); !s) return s;
                               rules.lists.push_back(std::move(rule));
                               return engine::Status{};
                           });
            !status)
            return status;
        return stage.List("counts",
                          [&rules](Entry& entry) -> engine::Status { return ReadCount(entry, rules); });
    }

    // Root targets name components of stage/components, which are read first.
    engine::Status CheckOnRoot(const Entry& entry, const FieldTarget& target) const {
        // Reading "type" without a test relies on ReadStageComponents, which stores only
        // components that have a text "type".
        for (const json& component : m_Types.m_Stage.components) {
            if (component["type"] == target.component) return {};
        }
        return entry.Fail(
            "", "the stage root has no " + target.component + " component; list it in stage/components");
    }

    static engine::Status ReadCount(Entry& entry, StageRules& rules) {
        CountRule rule;
        // Stands for "no max given". Whole accepts nothing below 0, so -1 cannot come from the
        // file, and a written 0 stays a real limit that forbids the types.
        int max = -1;
        if (engine::Status status = entry.Names("types", rule.types, true); !status) return status;
        if (engine::Status status = entry.Whole("min", rule.min, 0, static_cast<int>(MAX_MAP_OBJECTS));
            !status)
            return status;
        if (engine::Status status = entry.Whole("max", max, 0, static_cast<int>(MAX_MAP_OBJECTS)); !status)
            return status;
        if (max >= 0) rule.max = max;
        // Equal bounds are allowed and ask for an exact count: min 2 with max 2 passes, min 3 with
        // max 2 does not.
        if (rule.max && *rule.max < rule.min) return entry.Fail("max", "is below min");
        // A minimum of 0 without a maximum would hold for every map, so such a rule is refused as
        // an entry that checks nothing.
        if (rule.min == 0 && !rule.max) return entry.Fail("", "a count needs a min or a max");
        rules.counts.push_back(std::move(rule));
        return {};
    }

    engine::Status ReadStageComponents(Entry& stage) {
        const json* components = stage.Raw("components");
        if (components == nullptr) return {};
        if (!components->is_array())
            return stage.Fail("components", "expected a list of template components");
        std::set<std::string> types;
        for (const json& component : *components) {
            // `contains` must come before the brackets: on a const JSON object, operator[] with a
            // missing key is undefined behavior.
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
                return stage.Fail("components", "each component is an object with a \"type\"");
            // insert reports false in `second` when the type is already there. Unique types let a
            // target name a root component by its type alone.
            if (!types.insert(component["type"].get<std::string>()).second)
                return stage.Fail("components", "lists " + component["type"].get<std::string>() + " twice");
        }
        // Kept as a copy of the raw JSON, so it does not depend on the document. Beyond "type"
        // nothing in a component is checked here.
        m_Types.m_Stage.components = *components;
        return {};
    }

    engine::Status ReadStageChildren(Entry& stage) {
        const json* children = stage.Raw("children");
        if (children == nullptr) return {};
        if (!children->is_array()) return stage.Fail("children", "expected a list of template objects");
        std::set<std::string> names;
        for (const json& child : *children) {
            // The name is tested as a path segment because FindStageChild matches it against a
            // type's "parent". The tests run from object to key to text, so the reference taken at
            // the end is always to a string.
            if (!child.is_object() || !child.contains("name") || !child["name"].is_string() ||
                !IsPathSegment(child["name"].get_ref<const std::string&>()))
                return stage.Fail("children", "each child is a template object with a name (without '/')");
            // Names must be unique, since FindStageChild returns the first match and a second
            // child of that name could not be reached.
            if (!names.insert(child["name"].get<std::string>()).second)
                return stage.Fail("children",
                                  "two children are named '" + child["name"].get<std::string>() + "'");
        }
        m_Types.m_Stage.children = *children;
        return {};
    }

    // ---- properties and targets

    engine::Status ReadProperty(const std::string& name, Entry& entry, PropertyRule& rule) {
        rule.name = name;
        std::string type;
        if (engine::Status status = entry.Text("type", type, true); !status) return status;
        std::optional<TiledPropertyType> parsed = TiledPropertyTypeFromName(type);
        if (!parsed)
            return entry.Fail(
                "type", "unknown type '" + type + "' (expected bool, int, float, string, color or object)");
        rule.type = *parsed;
        if (engine::Status status = entry.Flag("required", rule.required); !status) return status;
        // Presence is what counts here: even an empty objectTypes list is refused on a property
        // that is not of type object.
        if (entry.Raw("objectTypes") != nullptr && rule.type != TiledPropertyType::OBJECT)
            return entry.Fail("objectTypes", "only object properties name object types");
        if (engine::Status status = entry.Names("objectTypes", rule.objectTypes, false); !status)
            return status;
        // Both lookups run regardless of the first result, so both keys are marked known and a
        // half-written target gets the message below instead of an unknown-key error.
        bool hasComponent = entry.Raw("component") != nullptr, hasField = entry.Raw("field") != nullptr;
        if (hasComponent != hasField)
            return entry.Fail("", "a property sets a component and a field, or neither");
        // Without a target, "index" and "as" are not read, so CheckNoOtherKeys refuses them as
        // unknown.
        if (!hasComponent) return {};
        FieldTarget target;
        if (engine::Status status = ReadTarget(entry, target, true); !status) return status;
        if (engine::Status status = CheckForm(entry, target.form, rule.type); !status) return status;
        rule.target = std::move(target);
        return {};
    }

    // Ties a form to the property type it can read: vector2 to string, materialColor to color.
    // Other forms put no limit on the type here.
    static engine::Status CheckForm(const Entry& entry, FieldForm form, TiledPropertyType type) {
        if (form == FieldForm::VECTOR2 && type != TiledPropertyType::STRING)
            return entry.Fail("as", "vector2 reads a string property");
        if (form == FieldForm::MATERIAL_COLOR && type != TiledPropertyType::COLOR)
            return entry.Fail("as", "materialColor reads a color property");
        return {};
    }

    static engine::Status ReadTarget(Entry& entry, FieldTarget& out, bool allowForm) {
        if (engine::Status status = entry.Text("component", out.component, true); !status) return status;
        if (engine::Status status = entry.Text("field", out.field, true); !status) return status;
        // Text accepts an empty string as present, so the required flag alone would let an empty
        // name through.
        if (out.component.empty() || out.field.empty())
            return entry.Fail("", "a target needs a component and a field");
        if (engine::Status status = entry.Whole("index", out.index, 0, MAX_LIST_INDEX); !status)
            return status;
        // Where forms are not allowed, "as" is left unread on purpose: the caller's key check then
        // reports it as unknown.
        if (!allowForm) return {};
        std::string form;
        if (engine::Status status = entry.Text("as", form, false); !status) return status;
        if (form.empty()) return {};
        auto found = std::find_if(std::begin(FORM_NAMES), std::end(FORM_NAMES),
                                  [&form](const FormName& known) { return form == known.name; });
        if (found == std::end(FORM_NAMES))
            return entry.Fail("as", "unknown form '" + form + "' (expected vector2 or materialColor)");
        out.form = found->form;
        return {};
    }

    // A list of targets under `key` of `owner`.
    static engine::Status ReadTargets(Entry& owner, std::string_view key, std::vector<FieldTarget>& out) {
        return owner.List(key, [&out](Entry& entry) -> engine::Status {
            FieldTarget target;
            // Targets read here take no form, so "as" is refused in size, radius, points and the
            // like. An absent `key` leaves `out` empty.
            if (engine::Status status = ReadTarget(entry, target, false); !status) return status;
            out.push_back(std::move(target));
            return engine::Status{};
        });
    }

    // ---- object types and their shapes

    engine::Status ReadType(const std::string& name, Entry& entry) {
        if (!IsPathSegment(name)) return entry.Fail("", "a type name cannot be empty or hold '/'");
        ObjectType type;
        type.name = name;
        std::string prefab;
        // Must come before the shapes, because ReadShape copies this prefab as the default of each
        // shape.
        if (engine::Status status = ReadPrefab(entry, prefab); !status) return status;
        if (engine::Status status = entry.Text("parent", type.parent, false); !status) return status;
        if (engine::Status status =
                entry.Named("properties", false,
                            [&type, this](const std::string& property, Entry& item) -> engine::Status {
                                PropertyRule rule;
                                if (engine::Status s = ReadProperty(property, item, rule); !s) return s;
                                type.properties.push_back(std::move(rule));
                                return engine::Status{};
                            });
            !status)
            return status;
        if (engine::Status status =
                entry.Named("shapes", true,
                            [&type, &prefab](const std::string& shape, Entry& item) -> engine::Status {
                                return ReadShape(shape, item, prefab, type);
                            });
            !status)
            return status;
        // Named only demands that the key is present, so an empty "shapes" object gets this far
        // and is refused here.
        if (type.shapes.empty()) return entry.Fail("shapes", "a type takes at least one shape");
        m_Types.m_Types.push_back(std::move(type));
        return {};
    }

    static engine::Status ReadPrefab(Entry& entry, std::string& prefab) {
        if (engine::Status status = entry.Text("prefab", prefab, false); !status) return status;
        // Text leaves an inherited prefab in place when the key is absent, so only a written value
        // is tested. An empty text fails as well, which means a shape can replace its type's
        // prefab but not clear it.
        if (entry.Raw("prefab") != nullptr && !IsContentName(prefab))
            return entry.Fail("prefab", "'" + prefab + "' is not a template name such as \"prefabs/Spring\"");
        return {};
    }

    static engine::Status ReadShape(const std::string& name, Entry& entry, const std::string& typePrefab,
                                    ObjectType& type) {
        std::optional<TiledShape> shape = TiledShapeFromName(name);
        if (!shape) return entry.Fail("", "unknown shape (expected point, rectangle, ellipse or polyline)");
        ShapeRule rule;
        rule.shape = *shape;
        // The type's prefab goes in first and ReadPrefab overwrites it if the shape names one.
        // With "prefabs/Wall" on the type and "prefabs/RoundWall" on its ellipse, the rectangle
        // keeps Wall and the ellipse gets RoundWall.
        rule.prefab = typePrefab;
        if (engine::Status status = ReadPrefab(entry, rule.prefab); !status) return status;
        if (engine::Status status = entry.Names("required", rule.required, false); !status) return status;
        if (engine::Status status = ReadStageProperties(entry, rule); !status) return status;
        // Each shape reads only its own sizing keys, so "radius" on a rectangle, or "size" on a
        // point, is later refused as an unknown key.
        engine::Status sized = *shape == TiledShape::RECTANGLE  ? ReadRectangle(entry, rule)
                               : *shape == TiledShape::ELLIPSE  ? ReadEllipse(entry, rule)
                               : *shape == TiledShape::POLYLINE ? ReadPolyline(entry, rule)
                                                                : engine::Status{};
        if (!sized) return sized;
        type.shapes.push_back(std::move(rule));
        return {};
    }

    static engine::Status ReadStageProperties(Entry& entry, ShapeRule& rule) {
        const json* value = entry.Raw("stageProperties");
        if (value == nullptr) return {};
        if (!value->is_object())
            return entry.Fail("stageProperties", "expected an object of map property names");
        // The keys here are names of stage properties, not fixed words, so no known-key check
        // applies to them. CheckShape later compares them with stage/properties.
        for (const auto& [name, targets] : value->items()) {
            std::vector<FieldTarget> read;
            std::string where = entry.At("stageProperties") + "/" + name;
            engine::Status status =
                Entry::EachObject(targets, entry.File(), where, [&read](Entry& item) -> engine::Status {
                    FieldTarget target;
                    if (engine::Status s = ReadTarget(item, target, true); !s) return s;
                    read.push_back(std::move(target));
                    return engine::Status{};
                });
            if (!status) return status;
            // An empty list passes EachObject without a call, so a property that would set nothing
            // has to be caught here.
            if (read.empty()) return entry.Fail("stageProperties", "'" + name + "' needs a list of targets");
            rule.stageProperties.emplace_back(name, std::move(read));
        }
        return {};
    }

    static engine::Status ReadRectangle(Entry& entry, ShapeRule& rule) {
        if (engine::Status status = ReadTargets(entry, "size", rule.size); !status) return status;
        // The scale object is optional, but once present it needs both width and height. When it
        // is absent, scaleSize stays as ShapeRule starts it.
        return entry.Nested("scale", false, [&rule](Entry& scale) -> engine::Status {
            double width = 0, height = 0;
            if (engine::Status status = scale.Number("width", width, true); !status) return status;
            if (engine::Status status = scale.Number("height", height, true); !status) return status;
            if (!(width > 0 && height > 0)) return scale.Fail("", "width and height must be above 0");
            rule.scaleSize = engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
            return engine::Status{};
        });
    }

    static engine::Status ReadEllipse(Entry& entry, ShapeRule& rule) {
        if (engine::Status status = ReadTargets(entry, "radius", rule.radius); !status) return status;
        return entry.Nested("scale", false, [&rule](Entry& scale) -> engine::Status {
            double diameter = 0;
            if (engine::Status status = scale.Number("diameter", diameter, true); !status) return status;
            // The scale of an ellipse takes a single diameter, whereas the "radius" targets above
            // are a separate list; both may be given together.
            if (!(diameter > 0)) return scale.Fail("diameter", "must be above 0");
            rule.scaleDiameter = static_cast<float>(diameter);
            return engine::Status{};
        });
    }

    static engine::Status ReadPolyline(Entry& entry, ShapeRule& rule) {
        if (engine::Status status = ReadTargets(entry, "points", rule.points); !status) return status;
        // Marker names must differ within one polyline only. Another shape or type may use the
        // same name again, since this set lives for a single call.
        std::set<std::string> names;
        engine::Status markers = entry.List("markers", [&rule, &names](Entry& item) -> engine::Status {
            MarkerRule marker;
            if (engine::Status status = item.Text("name", marker.name, true); !status) return status;
            if (!IsPathSegment(marker.name)) return item.Fail("name", "cannot be empty or hold '/'");
            if (!names.insert(marker.name).second) return item.Fail("name", "is used by another marker");
            if (engine::Status status = ReadTarget(item, marker.target, false); !status) return status;
            rule.markers.push_back(std::move(marker));
            return engine::Status{};
        });
        if (!markers) return markers;
        // The limits start from the rule's own defaults, so giving just one of the two keys
        // compares it with the default of the other.
        int min = static_cast<int>(rule.minPoints), max = static_cast<int>(rule.maxPoints);
        const int limit = static_cast<int>(MAX_POLYLINE_POINTS);
        if (engine::Status status = entry.Whole("minPoints", min, 2, limit); !status) return status;
        if (engine::Status status = entry.Whole("maxPoints", max, 2, limit); !status) return status;
        // Markers and explicit limits exclude each other, because the number of markers already
        // sets the number of points. Three markers give minPoints and maxPoints of 3.
        if (!rule.markers.empty()) {
            if (entry.Raw("minPoints") != nullptr || entry.Raw("maxPoints") != nullptr)
                return entry.Fail("markers",
                                  "markers fix the number of points; leave out minPoints and maxPoints");
            if (rule.markers.size() < 2) return entry.Fail("markers", "a polyline has at least two points");
            min = max = static_cast<int>(rule.markers.size());
        }
        // Compared after both values are settled; minPoints 5 with maxPoints 3 ends here, while
        // equal values ask for an exact number of points.
        if (min > max) return entry.Fail("minPoints", "is above maxPoints");
        rule.minPoints = static_cast<size_t>(min);
        rule.maxPoints = static_cast<size_t>(max);
        return {};
    }

    // ---- names that refer to other entries

    engine::Status CheckReferences() const {
        // Stage rules are checked before the types, so an unknown name in stage/lists is reported
        // ahead of any error inside a type.
        if (engine::Status status = CheckStageTypeNames(); !status) return status;
        for (const ObjectType& type : m_Types.m_Types) {
            if (engine::Status status = CheckType(type, "types/" + type.name); !status) return status;
        }
        return {};
    }

    const json* FindStageChild(const std::string& name) const {
        for (const json& child : m_Types.m_Stage.children) {
            // The brackets need no test for "name", because ReadStageChildren has refused children
            // without a text name.
            if (child["name"] == name) return &child;
        }
        return nullptr;
    }

    engine::Status CheckTypeNames(const std::vector<std::string>& names, const std::string& where) const {
        for (const std::string& name : names) {
            // Stops at the first unknown name and adds DidYouMean's text for it. An empty list
            // passes.
            if (m_Types.FindType(name) != nullptr) continue;
            return Fail(where, "unknown type '" + name + "'" + engine::DidYouMean(name, m_Types.TypeNames()));
        }
        return {};
    }

    engine::Status CheckStageTypeNames() const {
        for (const ListRule& rule : m_Types.m_Stage.lists) {
            if (engine::Status status = CheckTypeNames(rule.types, "stage/lists"); !status) return status;
        }
        for (const CountRule& rule : m_Types.m_Stage.counts) {
            if (engine::Status status = CheckTypeNames(rule.types, "stage/counts"); !status) return status;
        }
        return {};
    }

    engine::Status CheckType(const ObjectType& type, const std::string& where) const {
        // An absent parent and an empty one are treated alike: no stage child is looked up.
        if (!type.parent.empty()) {
            const json* parent = FindStageChild(type.parent);
            if (parent == nullptr)
                return Fail(where + "/parent", "'" + type.parent + "' is not one of stage/children");
            // The mere presence of a key is refused, even one that holds a neutral value such as a
            // zero position, so the values need no interpretation here.
            if (parent->contains("position") || parent->contains("rotation") || parent->contains("scale"))
                return Fail(where + "/parent", "'" + type.parent +
                                                   "' holds objects placed in stage coordinates, so it "
                                                   "must sit at the stage origin unrotated and unscaled");
        }
        for (const PropertyRule& property : type.properties) {
            std::string at = where + "/properties/" + property.name;
            // The rule is applied here and not in ReadProperty, which also reads stage properties,
            // where a target is optional.
            if (!property.target) return Fail(at, "an object property needs a component and a field");
            // Names may refer to any type, including this one or one sorted after it, because the
            // whole table exists by now.
            if (engine::Status status = CheckTypeNames(property.objectTypes, at + "/objectTypes"); !status)
                return status;
        }
        for (const ShapeRule& shape : type.shapes) {
            if (engine::Status status =
                    CheckShape(type, shape, where + "/shapes/" + TiledShapeName(shape.shape));
                !status)
                return status;
        }
        return {};
    }

    engine::Status CheckShape(const ObjectType& type, const ShapeRule& shape,
                              const std::string& where) const {
        for (const std::string& required : shape.required) {
            // A shape can require only properties its own type declares; stage properties do not
            // count.
            if (type.FindProperty(required) == nullptr)
                return Fail(where + "/required", "'" + required + "' is not a property of " + type.name);
        }
        for (const auto& [name, targets] : shape.stageProperties) {
            const PropertyRule* property = m_Types.m_Stage.FindProperty(name);
            std::string at = where + "/stageProperties/" + name;
            // Resolves the names ReadStageProperties stored unchecked. The null test must stay
            // ahead of the loop, which reads the property's type.
            if (property == nullptr) return Fail(at, "not a property of stage/properties");
            for (const FieldTarget& target : targets) {
                // The same pairing CheckForm applies to a property's own target. It is repeated
                // because the property type belongs to the stage property found above, which
                // ReadShape does not look up.
                if (target.form == FieldForm::VECTOR2 && property->type != TiledPropertyType::STRING)
                    return Fail(at, "vector2 reads a string property");
                if (target.form == FieldForm::MATERIAL_COLOR && property->type != TiledPropertyType::COLOR)
                    return Fail(at, "materialColor reads a color property");
            }
        }
        return {};
    }

    // A reference, and the address of the same string goes into the Entry objects, so the label
    // must stay alive and unmoved during Read.
    const std::string& m_Label;
    // Filled step by step as entries are read; on failure Read returns the error and the partly
    // filled table goes away with the reader.
    StageTypes m_Types;
};

// The result holds copies of the JSON parts it needs, so the document may be destroyed afterwards.
engine::Result<StageTypes> StageTypes::Parse(const json& json, const std::string& label) {
    return StageTypesReader(label).Read(json);
}

engine::Result<StageTypes> StageTypes::Load(const std::filesystem::path& file, const std::string& label) {
    // Binary mode keeps line ends as they are in the file, so the size test below counts the
    // actual bytes.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return engine::Error{label + ": cannot be opened"};
    std::ostringstream text;
    text << stream.rdbuf();
    // The limit is inclusive: a file of exactly MAX_MAP_BYTES passes. Testing it here gives a
    // short message before any parsing starts.
    if (text.str().size() > MAX_MAP_BYTES) return engine::Error{label + ": too large"};
    auto document = engine::ParseJson(text.str(), label, MAX_MAP_BYTES);
    if (!document) return document.GetError();
    // `document` owns the JSON that Raw exposes and lives until this call has finished, which is
    // as long as the reader's Entry pointers need it.
    return Parse(document->Raw(), label);
}

}  // namespace keldra

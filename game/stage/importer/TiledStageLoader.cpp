/*
 * Turns the text of an editor map into the JSON of a stage: the root's components plus one child
 * node for each placed object. ReadTiledMap yields plain data, which StageBuilder checks against
 * the StageTypes rules, names and builds into nodes, gathering each node's field values in a
 * FieldSink before they become components. The order matters, because object references, lists and
 * marker fields need the paths that naming produces. The first error ends the conversion and is
 * returned in place of a partial stage. RegisterTiledStageFormat hooks this up for ".tmj" sources
 * and keeps the loaded types per content root.
 */
#include "game/stage/importer/TiledStageLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Template.h"
#include "game/stage/importer/TiledMap.h"

namespace keldra {

using engine::DidYouMean;
using nlohmann::json;

namespace {

constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;
// Two editor sizes closer than this (in pixels) are the same: the editor stores floats.
constexpr double PIXEL_TOLERANCE = 0.01;

// Map coordinates come out of float arithmetic; six decimals keep the template readable and
// stable without losing anything a stage can show.
double Tidy(double value) {
    // 0.30000000000000004 becomes 0.3. -0.0000001 is scaled to -0.1 and rounds to negative zero,
    // which compares equal to 0 and so leaves as plain 0.0.
    double rounded = std::round(value * 1e6) / 1e6;
    return rounded == 0 ? 0.0 : rounded;  // no "-0" in the output
}

// `last` joins only the final pair and commas join the rest: three names with "or" give "A, B or
// C", two give "A or B", one stands alone and an empty list gives an empty text.
std::string JoinNames(const std::vector<std::string>& names, const char* last) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? std::string(" ") + last + " " : ", ";
        text += names[i];
    }
    return text;
}

// "an int", "a float", "an ellipse".
std::string WithArticle(std::string_view word) {
    bool vowel = !word.empty() && std::string_view("aeiou").find(word.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(word);
}

// Stream output drops trailing zeros, so 32.5 reads "32.5" in an error where std::to_string would
// print "32.500000".
std::string FormatNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// "x, y" (spaces or a comma between two numbers) as [x, y].
std::optional<json> ParseVector2(const std::string& text) {
    // Commas become spaces so that one stream read handles both spellings: "1, 0" and "1 0" both
    // give [1, 0]. Anything left after the second number, as in "1 2 3", rejects the whole text
    // instead of dropping the extra part.
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream stream(spaced);
    double x = 0, y = 0;
    if (!(stream >> x >> y) || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    std::string rest;
    if (stream >> rest) return std::nullopt;
    return json::array({x, y});
}

// Wraps a raw property value in the shape its target field reads. VECTOR2 needs a text value,
// since get<std::string>() throws on any other JSON type. `what` names the value in the error; the
// callers add the map and object in front of it.
engine::Result<json> ApplyForm(FieldForm form, const json& value, const std::string& what) {
    switch (form) {
        case FieldForm::PLAIN:
            return value;
        case FieldForm::VECTOR2: {
            std::optional<json> vector = ParseVector2(value.get<std::string>());
            if (!vector)
                return engine::Error{what + " must be two numbers like \"1, 0\", got \"" +
                                     value.get<std::string>() + "\""};
            return *vector;
        }
        case FieldForm::MATERIAL_COLOR:
            // The colour text is nested as a material override: "#FF0000FF" becomes {"colors":
            // {"_Color": "#FF0000FF"}}.
            return json{{"colors", {{"_Color", value}}}};
    }
    return value;
}

// The fields one node's components receive, gathered before they are written, so that two
// sources setting the same field is an error instead of the later one silently winning.
class FieldSink {
public:
    // `source` says where the value came from, for the error when two sources meet.
    engine::Status Set(const FieldTarget& target, json value, const std::string& source) {
        // An index below zero means the target is the whole field, otherwise it is one list
        // element. Elements 0 and 1 of the same field can both be set, but element 0 twice, or the
        // whole field together with any element, is a conflict. Fields() relies on this: a field
        // is either whole or a list there, so neither can overwrite the other.
        for (const Entry& entry : m_Entries) {
            bool sameField = entry.target.component == target.component && entry.target.field == target.field;
            if (sameField &&
                (entry.target.index == target.index || entry.target.index < 0 || target.index < 0))
                return engine::Error{source + " sets " + target.Describe() + ", which " + entry.source +
                                     " sets already"};
        }
        m_Entries.push_back({target, std::move(value), source});
        return {};
    }

    // [{"type": ..., "fields": {...}}] in the order the components were first set.
    engine::Result<json> Components() const {
        json components = json::array();
        for (const std::string& component : ComponentOrder()) {
            auto fields = Fields(component);
            if (!fields) return fields.GetError();
            components.push_back({{"type", component}, {"fields", std::move(fields.Value())}});
        }
        return components;
    }

    // Adds the fields to components that are already listed (the stage root's).
    engine::Status MergeInto(json& components) const {
        // Works on the given array in place. A component that receives nothing is left as it was,
        // without an added empty "fields" object. Where a gathered field has the same name as one
        // the component already lists, the gathered value replaces it; its other fields stay.
        for (json& component : components) {
            auto fields = Fields(component["type"].get<std::string>());
            if (!fields) return fields.GetError();
            if (fields->empty()) continue;
            if (!component.contains("fields")) component["fields"] = json::object();
            for (auto& [name, value] : fields->items()) component["fields"][name] = value;
        }
        return {};
    }

private:
    struct Entry {
        FieldTarget target;
        json value;
        std::string source;
    };

    // Keeps first-set order by a linear search rather than a sorted set, so the output follows the
    // order in which the sources were applied and stays the same from run to run.
    std::vector<std::string> ComponentOrder() const {
        std::vector<std::string> order;
        for (const Entry& entry : m_Entries) {
            if (std::find(order.begin(), order.end(), entry.target.component) == order.end())
                order.push_back(entry.target.component);
        }
        return order;
    }

    // Collects the entries of one component. Whole fields go straight into the object, while list
    // elements are first sorted by index in a map, because they may have been set in any order and
    // a JSON list has to be filled from 0 upward.
    engine::Result<json> Fields(const std::string& component) const {
        json fields = json::object();
        std::map<std::string, std::map<int, json>> lists;
        for (const Entry& entry : m_Entries) {
            if (entry.target.component != component) continue;
            if (entry.target.index < 0)
                fields[entry.target.field] = entry.value;
            else
                lists[entry.target.field][entry.target.index] = entry.value;
        }
        for (auto& [field, elements] : lists) {
            json list = json::array();
            // Walks from 0 to the highest index that was set. With elements 0 and 2 set, i = 1
            // finds nothing and the error names [1] as missing and [2] as present. An inner map
            // exists only once an element was stored in it, so rbegin() is valid.
            for (int i = 0; i <= elements.rbegin()->first; ++i) {
                auto element = elements.find(i);
                if (element == elements.end())
                    return engine::Error{component + "." + field + "[" + std::to_string(i) +
                                         "] is not set, but " + component + "." + field + "[" +
                                         std::to_string(elements.rbegin()->first) + "] is"};
                list.push_back(element->second);
            }
            fields[field] = std::move(list);
        }
        return fields;
    }

    std::vector<Entry> m_Entries;
};

// One map object with what it becomes.
struct PlacedObject {
    // The three pointers refer into the map and the types and own nothing. Name and path stay
    // empty from Classify until NameObjects fills them.
    const TiledObject* source = nullptr;
    const ObjectType* type = nullptr;
    const ShapeRule* shape = nullptr;
    std::string name;  // the node's name
    std::string path;  // from the stage root, for fields that refer to it
};

// Where a node sits: world position, counter-clockwise degrees about z.
struct Placement {
    double x = 0;
    double y = 0;
    double rotation = 0;
};

// Made for a single Build() call: Build fills m_Objects and m_ById as it goes, and nothing resets
// them for a second run.
class StageBuilder {
public:
    StageBuilder(const TiledMap& map, const StageTypes& types, const std::string& label)
        : m_Map(map), m_Types(types), m_Label(label) {}

    engine::Result<json> Build() {
        // Classify has to finish for all objects before NameObjects runs, since NameObjects stores
        // pointers into m_Objects and a later push_back could move the elements.
        // BuildRootComponents comes before the nodes, so the names and types of the map properties
        // are already checked when ApplyStageProperties copies their values into objects.
        if (engine::Status status = CheckMapSize(); !status) return status.GetError();
        for (const TiledObject& object : m_Map.objects) {
            if (engine::Status status = Classify(object); !status) return status.GetError();
        }
        if (engine::Status status = NameObjects(); !status) return status.GetError();
        if (engine::Status status = CheckCounts(); !status) return status.GetError();
        auto components = BuildRootComponents();
        if (!components) return components.GetError();
        // A copy, because the placed nodes are added to it while the types are shared by later
        // maps. The fixed children keep their places, and the objects follow in file order within
        // their parent.
        json children = m_Types.Stage().children;
        for (const PlacedObject& placed : m_Objects) {
            auto node = BuildNode(placed);
            if (!node) return node.GetError();
            Attach(children, placed, std::move(node.Value()));
        }
        return json{{"components", std::move(components.Value())}, {"children", std::move(children)}};
    }

private:
    // Every message begins with the map's label, then the place if there is one. Call it once per
    // error: a status that already went through Fail must be passed on as it is, or the label
    // appears twice.
    engine::Error Fail(const std::string& where, const std::string& what) const {
        return engine::Error{m_Label + ": " + (where.empty() ? "" : where + ": ") + what};
    }
    engine::Error Fail(const TiledObject& object, const std::string& what) const {
        return Fail(object.Label(), what);
    }

    double PixelsPerUnit() const { return m_Types.PixelsPerUnit(); }

    engine::Status CheckMapSize() const {
        // Rounded before comparing, so that a product such as 899.9999999 still counts as 900
        // pixels. A play area of 9 x 16 units at 100 pixels per unit requires a map of exactly 900
        // x 1600.
        long long width = std::llround(m_Types.PlayArea().x * PixelsPerUnit());
        long long height = std::llround(m_Types.PlayArea().y * PixelsPerUnit());
        if (m_Map.pixelWidth == width && m_Map.pixelHeight == height) return {};
        return Fail("map", "is " + std::to_string(m_Map.pixelWidth) + " x " +
                               std::to_string(m_Map.pixelHeight) + " pixels; a stage is " +
                               std::to_string(width) + " x " + std::to_string(height) +
                               " (the play area at " + std::to_string(std::llround(PixelsPerUnit())) +
                               " pixels per world unit)");
    }

    // ---- what each object is

    engine::Status Classify(const TiledObject& object) {
        // The checks run from general to specific, each relying on the one before: a type, a known
        // type, a shape that type accepts, then the geometry under that shape's rule.
        if (object.type.empty())
            return Fail(object,
                        "has no type; set its class to one of " + JoinNames(m_Types.TypeNames(), "or"));
        const ObjectType* type = m_Types.FindType(object.type);
        if (type == nullptr)
            return Fail(object,
                        "unknown type '" + object.type + "'" + DidYouMean(object.type, m_Types.TypeNames()));
        const ShapeRule* shape = type->FindShape(object.shape);
        if (shape == nullptr)
            return Fail(object, type->name + " takes " + type->ShapeList() + ", not " +
                                    WithArticle(TiledShapeName(object.shape)));
        if (engine::Status status = CheckGeometry(object, *shape); !status) return status;
        m_Objects.push_back({&object, type, shape, {}, {}});
        return {};
    }

    engine::Status CheckGeometry(const TiledObject& object, const ShapeRule& shape) const {
        // An object needs a size only if its rule uses one, for a size field, a radius or a scale.
        // A shape with none of these may have zero width and height; otherwise a zero would give a
        // node with no extent.
        bool sized = !shape.size.empty() || !shape.radius.empty() || shape.scaleSize || shape.scaleDiameter;
        if (sized && (object.width <= PIXEL_TOLERANCE || object.height <= PIXEL_TOLERANCE))
            return Fail(object, "has no size; its width and height set the " + object.type + "'s size");
        // ApplyShape and ShapeScale read only the width of a circle, as its diameter, so an
        // ellipse with unequal sides would lose its height. 100 x 100.005 passes within the
        // tolerance, 100 x 101 does not.
        if (object.shape == TiledShape::ELLIPSE && std::abs(object.width - object.height) > PIXEL_TOLERANCE)
            return Fail(object, "must be a circle (its width and height are " + FormatNumber(object.width) +
                                    " and " + FormatNumber(object.height) + ")");
        if (object.shape != TiledShape::POLYLINE) return {};
        size_t count = object.points.size();
        if (count < shape.minPoints || count > shape.maxPoints) {
            std::string wanted =
                shape.minPoints == shape.maxPoints
                    ? std::to_string(shape.minPoints)
                    : std::to_string(shape.minPoints) + " to " + std::to_string(shape.maxPoints);
            return Fail(object, "its polyline has " + std::to_string(count) + " points; " +
                                    WithArticle(object.type) + " has " + wanted);
        }
        for (size_t i = 1; i < count; ++i) {
            double dx = object.points[i].x - object.points[i - 1].x,
                   dy = object.points[i].y - object.points[i - 1].y;
            // Points closer than half a pixel count as the same one, which catches an accidental
            // double click in the editor. Only neighbours are compared, so a path may return to an
            // earlier point. The message counts from 1: i = 1 reports points 1 and 2.
            if (std::hypot(dx, dy) < 0.5)
                return Fail(object, "polyline points " + std::to_string(i) + " and " + std::to_string(i + 1) +
                                        " lie on top of each other");
        }
        return {};
    }

    // ---- names and paths

    std::vector<std::string> ReservedNames(const std::string& parent) const {
        // With an empty parent these are the names of the stage's fixed top-level children,
        // otherwise the names of the fixed children inside that parent. The top-level ones are
        // read without a check and must therefore have a text name; inner children without one are
        // skipped.
        std::vector<std::string> names;
        for (const json& child : m_Types.Stage().children) {
            if (parent.empty()) {
                names.push_back(child["name"].get<std::string>());
            } else if (child["name"] == parent && child.contains("children") &&
                       child["children"].is_array()) {
                for (const json& inner : child["children"]) {
                    if (inner.contains("name") && inner["name"].is_string())
                        names.push_back(inner["name"].get<std::string>());
                }
            }
        }
        return names;
    }

    // An object is named after its editor name, or its type when it has none; where that
    // name is taken, the id is added ("Coin_7"), so every object has its own path.
    engine::Status NameObjects() {
        std::map<std::pair<std::string, std::string>, int> uses;
        // Uses are counted for all objects before any is named, so that every member of a clashing
        // group gets its id, not just the later ones. Names are counted per parent, since the same
        // name under two parents gives two different paths.
        for (const PlacedObject& placed : m_Objects) ++uses[{placed.type->parent, BaseName(placed)}];
        std::map<std::string, std::set<std::string>> taken;
        for (PlacedObject& placed : m_Objects) {
            const std::string& parent = placed.type->parent;
            std::string base = BaseName(placed);
            // '/' separates the parts of a path, and '.' and '..' could be read as steps within
            // one, so a node with such a name could not be referred to reliably.
            if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos)
                return Fail(*placed.source, "its name cannot be '.', '..' or hold '/'");
            std::vector<std::string> reserved = ReservedNames(parent);
            // Two objects named "Coin" under one parent, with ids 7 and 9, become "Coin_7" and
            // "Coin_9". A single object gets its id too when a fixed child of the stage already
            // has its name.
            bool clash = uses[{parent, base}] > 1 ||
                         std::find(reserved.begin(), reserved.end(), base) != reserved.end();
            placed.name = clash ? base + "_" + std::to_string(placed.source->id) : base;
            // The name with the id can itself be taken: if another object is literally named
            // "Coin_7", whichever of the two comes later in the file fails here. The fixed names
            // are compared again for the same reason.
            if (!taken[parent].insert(placed.name).second ||
                std::find(reserved.begin(), reserved.end(), placed.name) != reserved.end())
                return Fail(*placed.source,
                            "its name '" + placed.name + "' is taken by another object; rename one");
            placed.path = parent.empty() ? placed.name : parent + "/" + placed.name;
            m_ById[placed.source->id] = &placed;
        }
        return {};
    }

    static std::string BaseName(const PlacedObject& placed) {
        return placed.source->name.empty() ? placed.type->name : placed.source->name;
    }

    // ---- stage-wide rules

    engine::Status CheckCounts() const {
        for (const CountRule& rule : m_Types.Stage().counts) {
            int found = 0;
            for (const PlacedObject& placed : m_Objects) {
                // A rule may name several types, and their objects are counted together. Each
                // object adds at most 1, even if its type were listed twice in the rule.
                found += std::count(rule.types.begin(), rule.types.end(), placed.type->name) > 0 ? 1 : 0;
            }
            bool tooFew = found < rule.min, tooMany = rule.max && found > *rule.max;
            if (!tooFew && !tooMany) continue;
            std::string kinds = JoinNames(rule.types, "or");
            // The "at most" branch is reached only when tooMany is true, which implies that
            // rule.max is set, so reading it there is valid. With min and max both 1, two objects
            // give "needs exactly 1".
            std::string wanted = rule.max && *rule.max == rule.min ? "exactly " + std::to_string(rule.min)
                                 : tooFew                          ? "at least " + std::to_string(rule.min)
                                                                   : "at most " + std::to_string(*rule.max);
            return Fail("",
                        "a stage needs " + wanted + " " + kinds + ", this map has " + std::to_string(found));
        }
        return {};
    }

    engine::Result<json> BuildRootComponents() const {
        FieldSink sink;
        for (const TiledProperty& property : m_Map.properties) {
            const PropertyRule* rule = m_Types.Stage().FindProperty(property.name);
            std::string what = "map property '" + property.name + "'";
            if (rule == nullptr)
                return Fail("", what + " is not a stage property" +
                                    DidYouMean(property.name, m_Types.Stage().PropertyNames()));
            if (property.type != rule->type)
                return Fail("", what + " is " + WithArticle(TiledPropertyTypeName(property.type)) +
                                    " property; stages take it as " + TiledPropertyTypeName(rule->type));
            // A map property without a target of its own is still checked for name and type but
            // writes nothing to the root. Its value can reach objects through
            // ApplyStageProperties, which looks it up in the map again.
            if (!rule->target) continue;
            auto value = ConvertValue(property, *rule, what);
            if (!value) return Fail("", value.ErrorMessage());
            if (engine::Status status = sink.Set(*rule->target, std::move(value.Value()), what); !status)
                return Fail("", status.ErrorMessage());
        }
        for (const PropertyRule& rule : m_Types.Stage().properties) {
            if (rule.required && FindMapProperty(rule.name) == nullptr)
                return Fail("", "the map needs the property '" + rule.name + "' (" +
                                    TiledPropertyTypeName(rule.type) + ")");
        }
        // Lists hold object paths in file order, and a list whose types do not occur is written as
        // an empty array. They go through the same sink as the map properties, so a property and a
        // list aiming at one field are reported as a conflict.
        for (const ListRule& rule : m_Types.Stage().lists) {
            json paths = json::array();
            for (const PlacedObject& placed : m_Objects) {
                if (std::count(rule.types.begin(), rule.types.end(), placed.type->name) > 0)
                    paths.push_back(placed.path);
            }
            if (engine::Status status =
                    sink.Set(rule.target, std::move(paths), "the list of " + JoinNames(rule.types, "and"));
                !status)
                return Fail("", status.ErrorMessage());
        }
        // Merged into a copy, so the values of this map do not stay behind in the shared stage
        // types.
        json components = m_Types.Stage().components;
        if (engine::Status status = sink.MergeInto(components); !status)
            return Fail("", status.ErrorMessage());
        return components;
    }

    const TiledProperty* FindMapProperty(std::string_view name) const {
        for (const TiledProperty& property : m_Map.properties) {
            if (property.name == name) return &property;
        }
        return nullptr;
    }

    // A property's value as its field reads it: an object reference becomes the object's path.
    engine::Result<json> ConvertValue(const TiledProperty& property, const PropertyRule& rule,
                                      const std::string& what) const {
        // Object references never reach ApplyForm: they are resolved to a path below, whatever
        // form the target has.
        if (property.type != TiledPropertyType::OBJECT)
            return ApplyForm(rule.target->form, property.value, what);
        int id = property.value.get<int>();
        // The editor's "none" becomes JSON null. For a property the object must have,
        // CheckRequired treats the same 0 as missing.
        if (id == 0) return json(nullptr);
        auto found = m_ById.find(id);
        if (found == m_ById.end())
            return engine::Error{what + " refers to object " + std::to_string(id) +
                                 ", which is not in the map"};
        const PlacedObject& target = *found->second;
        // An empty objectTypes list accepts an object of any type. The error names both the object
        // found and the types allowed.
        if (!rule.objectTypes.empty() && std::find(rule.objectTypes.begin(), rule.objectTypes.end(),
                                                   target.type->name) == rule.objectTypes.end())
            return engine::Error{what + " refers to " + target.source->Label() + ", " +
                                 WithArticle(target.type->name) + "; it takes " +
                                 JoinNames(rule.objectTypes, "or")};
        // The path runs from the stage root, such as "Pickups/Coin_7" for an object whose type has
        // the parent "Pickups", and not from the object that holds the reference.
        return json(target.path);
    }

    // ---- one object's node

    engine::Result<json> BuildNode(const PlacedObject& placed) const {
        const TiledObject& object = *placed.source;
        const ShapeRule& shape = *placed.shape;
        json node = {{"name", placed.name}};
        if (!shape.prefab.empty()) node["template"] = shape.prefab;
        Placement placement = Place(object);
        node["position"] = {Tidy(placement.x), Tidy(placement.y)};
        node["rotation"] = Tidy(placement.rotation);
        if (std::optional<json> scale = ShapeScale(object, shape)) node["scale"] = *scale;

        FieldSink sink;
        json children = json::array();
        // The three sources share one sink, so a property that sets a field the shape has already
        // filled is an error. ApplyShape and ApplyStageProperties return bare messages and are
        // wrapped in Fail here; ApplyProperties has already added the label and object, so its
        // error passes unchanged.
        if (engine::Status status = ApplyShape(placed, sink, children); !status)
            return Fail(object, status.ErrorMessage());
        if (engine::Status status = ApplyStageProperties(shape, sink); !status)
            return Fail(object, status.ErrorMessage());
        if (engine::Status status = ApplyProperties(placed, sink); !status) return status.GetError();
        auto components = sink.Components();
        if (!components) return Fail(object, components.ErrorMessage());
        if (!components->empty()) node["components"] = std::move(components.Value());
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    }

    // Where in the editor's box the object's origin sits, in pixels before rotation: a point
    // at itself, a rectangle or an ellipse at its centre, a polyline at the centre of its
    // points' bounds.
    static TiledPoint Anchor(const TiledObject& object) {
        switch (object.shape) {
            case TiledShape::POINT:
                return {};
            case TiledShape::RECTANGLE:
            case TiledShape::ELLIPSE:
                return {object.width / 2, object.height / 2};
            case TiledShape::POLYLINE:
                break;
        }
        if (object.points.empty()) return {};
        // The bounds are taken from the points themselves, which are relative to the object's
        // origin and may be negative. Points (0, 0), (200, 0) and (200, 100) give the anchor (100,
        // 50).
        auto [minX, maxX] =
            std::minmax_element(object.points.begin(), object.points.end(),
                                [](const TiledPoint& a, const TiledPoint& b) { return a.x < b.x; });
        auto [minY, maxY] =
            std::minmax_element(object.points.begin(), object.points.end(),
                                [](const TiledPoint& a, const TiledPoint& b) { return a.y < b.y; });
        return {(minX->x + maxX->x) / 2, (minY->y + maxY->y) / 2};
    }

    // The editor measures pixels from the map's top-left corner with y down and turns objects
    // clockwise about (x, y); the world has its origin at the map's centre, y up, and turns
    // counter-clockwise.
    Placement Place(const TiledObject& object) const {
        // The anchor is turned about (x, y) first, then moved to the map's centre and flipped. On
        // a 900 x 1600 map at 100 pixels per unit, a 100 x 200 rectangle at (400, 700) turned by
        // 90 degrees has the anchor (50, 100), which lands on pixel (300, 750) and gives the
        // position (-1.5, 0.5) with rotation -90.
        TiledPoint anchor = Anchor(object);
        double angle = object.rotation * DEGREES_TO_RADIANS;
        double pixelX = object.x + anchor.x * std::cos(angle) - anchor.y * std::sin(angle);
        double pixelY = object.y + anchor.x * std::sin(angle) + anchor.y * std::cos(angle);
        double halfWidth = static_cast<double>(m_Map.pixelWidth) / 2,
               halfHeight = static_cast<double>(m_Map.pixelHeight) / 2;
        return {(pixelX - halfWidth) / PixelsPerUnit(), (halfHeight - pixelY) / PixelsPerUnit(),
                -object.rotation};
    }

    // Polyline points relative to the node, in world units (the node carries the rotation).
    json LocalPoint(const TiledObject& object, const TiledPoint& point) const {
        // Uses the same anchor as Place, so node position plus local point gives back the drawn
        // point. With the anchor (100, 50) and 100 pixels per unit, point (200, 100) becomes (1,
        // -0.5).
        TiledPoint anchor = Anchor(object);
        return json::array(
            {Tidy((point.x - anchor.x) / PixelsPerUnit()), Tidy(-(point.y - anchor.y) / PixelsPerUnit())});
    }

    std::optional<json> ShapeScale(const TiledObject& object, const ShapeRule& shape) const {
        // The rule gives the size the prefab has at scale 1, in world units: 300 pixels at 100 per
        // unit over a base width of 2 gives 1.5. A sized scale leaves z at 1, while a diameter
        // scales all three axes alike. If both are set, scaleSize wins; if neither is, the node
        // gets no "scale".
        if (shape.scaleSize) {
            return json::array({Tidy(object.width / PixelsPerUnit() / shape.scaleSize->x),
                                Tidy(object.height / PixelsPerUnit() / shape.scaleSize->y), 1});
        }
        if (shape.scaleDiameter) {
            double scale = Tidy(object.width / PixelsPerUnit() / *shape.scaleDiameter);
            return json::array({scale, scale, scale});
        }
        return std::nullopt;
    }

    engine::Status ApplyShape(const PlacedObject& placed, FieldSink& sink, json& children) const {
        const TiledObject& object = *placed.source;
        const ShapeRule& shape = *placed.shape;
        std::string source = "its " + std::string(TiledShapeName(object.shape));
        // Computed for every shape but used only where the rule lists size targets, and for those
        // CheckGeometry has already refused a zero size.
        json size =
            json::array({Tidy(object.width / PixelsPerUnit()), Tidy(object.height / PixelsPerUnit())});
        for (const FieldTarget& target : shape.size) {
            if (engine::Status status = sink.Set(target, size, source + "'s size"); !status) return status;
        }
        for (const FieldTarget& target : shape.radius) {
            if (engine::Status status =
                    sink.Set(target, Tidy(object.width / 2 / PixelsPerUnit()), source + "'s radius");
                !status)
                return status;
        }
        json points = json::array();
        for (const TiledPoint& point : object.points) points.push_back(LocalPoint(object, point));
        for (const FieldTarget& target : shape.points) {
            if (engine::Status status = sink.Set(target, points, source + "'s points"); !status)
                return status;
        }
        // Markers pair with points by position: the first marker takes the first point. Each
        // becomes a child node at that point, in the node's own coordinates, and its target field
        // receives the marker's path, so "Lift" with a marker "End" gives "Lift/End". Points
        // beyond the last marker get no child.
        for (size_t i = 0; i < shape.markers.size() && i < object.points.size(); ++i) {
            const MarkerRule& marker = shape.markers[i];
            children.push_back({{"name", marker.name}, {"position", points[i]}});
            if (engine::Status status = sink.Set(marker.target, placed.path + "/" + marker.name,
                                                 source + "'s point " + std::to_string(i + 1));
                !status)
                return status;
        }
        return {};
    }

    engine::Status ApplyStageProperties(const ShapeRule& shape, FieldSink& sink) const {
        for (const auto& [name, targets] : shape.stageProperties) {
            const TiledProperty* property = FindMapProperty(name);
            // A map property that was left out leaves its targets unset here. Whether it may be
            // left out is decided by the required check in BuildRootComponents.
            if (property == nullptr) continue;
            std::string what = "the map property '" + name + "'";
            for (const FieldTarget& target : targets) {
                auto value = ApplyForm(target.form, property->value, what);
                if (!value) return value.GetError();
                if (engine::Status status = sink.Set(target, std::move(value.Value()), what); !status)
                    return status;
            }
        }
        return {};
    }

    engine::Status ApplyProperties(const PlacedObject& placed, FieldSink& sink) const {
        const TiledObject& object = *placed.source;
        const ObjectType& type = *placed.type;
        for (const TiledProperty& property : object.properties) {
            const PropertyRule* rule = type.FindProperty(property.name);
            std::string what = "property '" + property.name + "'";
            if (rule == nullptr)
                return Fail(object,
                            what + " is not a property of " + type.name + WhoTakes(property.name, type));
            // The type has to match before ConvertValue runs, because that reads the JSON value as
            // the type the property declares.
            if (property.type != rule->type)
                return Fail(object, what + " is " + WithArticle(TiledPropertyTypeName(property.type)) +
                                        " property; " + type.name + " takes it as " +
                                        TiledPropertyTypeName(rule->type));
            auto value = ConvertValue(property, *rule, what);
            if (!value) return Fail(object, value.ErrorMessage());
            if (engine::Status status = sink.Set(*rule->target, std::move(value.Value()), what); !status)
                return Fail(object, status.ErrorMessage());
        }
        return CheckRequired(placed);
    }

    // A hint for a property the type does not take: a close name, or the types that take it.
    std::string WhoTakes(const std::string& property, const ObjectType& type) const {
        // The first hint that applies is used: a similar name among this type's own properties,
        // then the other types that have exactly this property, and last the list of what this
        // type takes.
        std::string close = DidYouMean(property, type.PropertyNames());
        if (!close.empty()) return close;
        std::vector<std::string> owners;
        for (const ObjectType& other : m_Types.Types()) {
            if (other.FindProperty(property) != nullptr) owners.push_back(other.name);
        }
        if (!owners.empty())
            return " (" + JoinNames(owners, "and") + (owners.size() == 1 ? " takes it)" : " take it)");
        if (type.properties.empty()) return " (it takes no properties)";
        return " (it takes " + JoinNames(type.PropertyNames(), "and") + ")";
    }

    engine::Status CheckRequired(const PlacedObject& placed) const {
        const TiledObject& object = *placed.source;
        // An object reference of 0 counts as not set, so a required reference cannot be met by
        // choosing "none". Any other property counts as set once it is present, even with an empty
        // text or false.
        auto isSet = [&object](const std::string& name) {
            for (const TiledProperty& property : object.properties) {
                if (property.name != name) continue;
                return !(property.type == TiledPropertyType::OBJECT && property.value == 0);
            }
            return false;
        };
        for (const PropertyRule& rule : placed.type->properties) {
            if (rule.required && !isSet(rule.name))
                return Fail(object, "property '" + rule.name + "' (" + TiledPropertyTypeName(rule.type) +
                                        ") is required");
        }
        // These are required only for the shape the object was drawn as, on top of what its type
        // always needs, so the message names the shape as well.
        for (const std::string& name : placed.shape->required) {
            if (!isSet(name))
                return Fail(object, "property '" + name + "' is required for " +
                                        WithArticle(placed.type->name) + " drawn as " +
                                        WithArticle(TiledShapeName(object.shape)));
        }
        return {};
    }

    // Puts an object's node below its parent among the stage's fixed children, or at the root.
    static void Attach(json& children, const PlacedObject& placed, json node) {
        // Only the top level is searched, so a parent is a single name and not a path. Objects
        // already added at the root cannot be mistaken for a fixed child, because NameObjects
        // never gives them a reserved name.
        if (!placed.type->parent.empty()) {
            for (json& child : children) {
                if (child["name"] != placed.type->parent) continue;
                if (!child.contains("children")) child["children"] = json::array();
                child["children"].push_back(std::move(node));
                return;
            }
        }
        children.push_back(std::move(node));
    }

    // The builder keeps references, so the map, the types and the label must outlive it.
    // ConvertTiledStage ensures this by building and using it within one expression.
    const TiledMap& m_Map;
    const StageTypes& m_Types;
    const std::string& m_Label;
    std::vector<PlacedObject> m_Objects;
    // Points into m_Objects, so that vector must not grow or be reordered once NameObjects has
    // filled this map.
    std::map<int, const PlacedObject*> m_ById;
};

}  // namespace

// The types are passed in already loaded, so this touches no files itself. The returned object has
// "components" for the stage root and "children" for its nodes.
engine::Result<json> ConvertTiledStage(std::string_view text, const std::string& label,
                                       const StageTypes& types) {
    auto map = ReadTiledMap(text, label);
    if (!map) return map.GetError();
    return StageBuilder(map.Value(), types, label).Build();
}

void RegisterTiledStageFormat() {
    // Read once per content folder, on its first map; a types file that fails is read again at
    // the next map.
    auto loaded = std::make_shared<std::map<std::filesystem::path, StageTypes>>();
    engine::TemplateLibrary::RegisterSourceConverter(
        ".tmj",
        [loaded](std::string_view text, const std::string& label,
                 const std::filesystem::path& contentRoot) -> engine::Result<engine::JsonDocument> {
            // The cache belongs to the registered converter through the shared pointer and is
            // keyed by content root, so two roots never share types. Once a types file has loaded,
            // later changes to it are not seen by this converter.
            auto known = loaded->find(contentRoot);
            if (known == loaded->end()) {
                auto types = StageTypes::Load(contentRoot / STAGE_TYPES_FILE,
                                              "content/" + std::string(STAGE_TYPES_FILE));
                // Nothing is stored on failure, which is what makes the next map try again. The
                // map's label is added because the error itself is about the types file and would
                // not tell which map asked for it.
                if (!types) return engine::Error{types.ErrorMessage() + "\n  needed by " + label};
                known = loaded->emplace(contentRoot, std::move(types.Value())).first;
            }
            auto converted = ConvertTiledStage(text, label, known->second);
            if (!converted) return converted.GetError();
            return engine::JsonDocument(std::move(converted.Value()), label);
        });
}

}  // namespace keldra

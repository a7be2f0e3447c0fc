/*
 * Turns the text of an editor map into one flat list of checked objects, or into a single error
 * that says where the trouble is. ReadTiledMap limits the size, parses the JSON and gives the root
 * to a MapReader, which takes the header, the map's properties, the layers and last the clash of
 * ids. Layers recurse through groups and hand their summed offset down, so objects from every
 * depth land in one list in map order, already shifted. Each step returns a status and the first
 * failure ends the read, so no half-read map gets out. The name tables serve both the reader and
 * the lookup functions at the end.
 */
#include "game/stage/importer/TiledMap.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/core/FieldCodec.h"
#include "engine/core/Json.h"

namespace keldra {

using nlohmann::json;

namespace {

struct ShapeName {
    TiledShape shape;
    const char* name;
};
// Lookups in both directions walk this table, so a new shape needs one row here; without it
// TiledShapeName answers "?" and TiledShapeFromName finds nothing.
constexpr ShapeName SHAPE_NAMES[] = {{TiledShape::POINT, "point"},
                                     {TiledShape::RECTANGLE, "rectangle"},
                                     {TiledShape::ELLIPSE, "ellipse"},
                                     {TiledShape::POLYLINE, "polyline"}};

struct PropertyTypeName {
    TiledPropertyType type;
    const char* name;
};
// Also the list of property types a map may use: ReadProperty refuses a type name that has no row
// here.
constexpr PropertyTypeName PROPERTY_TYPE_NAMES[] = {
    {TiledPropertyType::BOOL, "bool"},   {TiledPropertyType::INT, "int"},
    {TiledPropertyType::FLOAT, "float"}, {TiledPropertyType::STRING, "string"},
    {TiledPropertyType::COLOR, "color"}, {TiledPropertyType::OBJECT, "object"}};

// Gives nothing for a number written as a float, even a whole one: 3 is accepted, 3.0 is not.
std::optional<long long> WholeNumber(const json& value) {
    // Unsigned has to be tested first, because is_number_integer is true for unsigned values too.
    // One above the long long maximum, such as 9223372036854775808, would then turn negative in
    // the conversion instead of being refused.
    if (value.is_number_unsigned()) {
        auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(number);
    }
    if (value.is_number_integer()) return value.get<long long>();
    return std::nullopt;
}

// True for empty text, so callers check the length themselves.
bool IsHexDigits(std::string_view text) {
    for (char c : text) {
        // isxdigit is undefined for negative values, which the bytes of non-ASCII text are where
        // char is signed; hence the cast.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The editor writes "#AARRGGBB" (alpha first) or "#RRGGBB"; our colours read "#RRGGBBAA".
std::optional<std::string> NormaliseColor(const std::string& text) {
    // A colour without alpha is made opaque: "#ff8000" becomes "#ff8000ff".
    if (text.size() == 7 && text[0] == '#' && IsHexDigits(text.substr(1))) return text + "ff";
    // The alpha pair moves from the front to the back: "#80FF8000" gives "FF8000" from position 3
    // and "80" from position 1, so "#FF800080". The case of the digits is kept.
    if (text.size() == 9 && text[0] == '#' && IsHexDigits(text.substr(1)))
        return "#" + text.substr(3, 6) + text.substr(1, 2);
    return std::nullopt;
}

// Reads one map and is then spent: Read moves m_Map out and nothing resets m_LayerCount, so every
// map needs a new reader.
class MapReader {
public:
    explicit MapReader(const std::string& label) : m_Label(label) {}

    // The header comes first so that a map of the wrong kind is refused before its contents are
    // looked at. Ids are compared last, because two objects with the same id may sit in different
    // layers.
    engine::Result<TiledMap> Read(const json& root) {
        if (!root.is_object())
            return Fail("", std::string("expected a map object, got ") + engine::JsonTypeName(root));
        if (engine::Status status = ReadHeader(root); !status) return status.GetError();
        if (root.contains("properties")) {
            if (engine::Status status = ReadProperties(root["properties"], "map", m_Map.properties); !status)
                return status.GetError();
        }
        if (!root.contains("layers")) return Fail("map", "has no 'layers'");
        if (engine::Status status = ReadLayers(root["layers"], {}, 0, "map"); !status)
            return status.GetError();
        if (engine::Status status = CheckUniqueIds(); !status) return status.GetError();
        // m_Map is a member, so without the move the whole map would be copied into the result.
        return std::move(m_Map);
    }

private:
    // Builds "label: where: what" and drops the middle part when `where` is empty. The Error it
    // returns converts to a Status or a Result, so any reading method can return it directly.
    engine::Error Fail(const std::string& where, const std::string& what) const {
        return engine::Error{m_Label + ": " + (where.empty() ? "" : where + ": ") + what};
    }

    // When an optional key is absent, `out` is left untouched, so the caller's initial value is
    // the default. A key that is present must hold a number; null counts as a wrong type, not as
    // absent.
    engine::Status ReadNumber(const json& owner, const char* key, double& out, bool required,
                              const std::string& where) const {
        auto found = owner.find(key);
        if (found == owner.end())
            return required ? Fail(where, std::string("has no '") + key + "'") : engine::Status{};
        if (!found->is_number())
            return Fail(where,
                        std::string("'") + key + "' must be a number, got " + engine::JsonTypeName(*found));
        double value = found->get<double>();
        // NaN compares false with any limit, so the range test alone would let it through. The
        // same limit covers sizes, rotation and layer offsets, since they are all read here.
        if (!std::isfinite(value) || std::abs(value) > MAX_COORDINATE)
            return Fail(where, std::string("'") + key + "' is out of range");
        out = value;
        return {};
    }

    // An absent key keeps what the caller put in `out`: ReadHeader relies on this for "map" and
    // ReadProperty for "string". ReadFlag works the same way.
    engine::Status ReadText(const json& owner, const char* key, std::string& out,
                            const std::string& where) const {
        auto found = owner.find(key);
        if (found == owner.end()) return {};
        if (!found->is_string())
            return Fail(where,
                        std::string("'") + key + "' must be text, got " + engine::JsonTypeName(*found));
        out = found->get<std::string>();
        return {};
    }

    engine::Status ReadFlag(const json& owner, const char* key, bool& out, const std::string& where) const {
        auto found = owner.find(key);
        if (found == owner.end()) return {};
        if (!found->is_boolean())
            return Fail(where, std::string("'") + key + "' must be true or false, got " +
                                   engine::JsonTypeName(*found));
        out = found->get<bool>();
        return {};
    }

    engine::Status ReadGridSize(const json& root, const char* key, long long& out) const {
        auto found = root.find(key);
        std::optional<long long> value = found == root.end() ? std::nullopt : WholeNumber(*found);
        // A missing key, a float such as 32.0, zero and a negative number all get the same error.
        // The upper bound keeps the product taken in ReadHeader at 100000 * 100000 =
        // 10,000,000,000 or less, which a long long holds but a 32-bit int does not.
        if (!value || *value <= 0 || *value > 100000)
            return Fail("map", std::string("'") + key + "' must be a positive whole number");
        out = *value;
        return {};
    }

    engine::Status ReadHeader(const json& root) {
        // A map without 'type' passes as "map", while one without 'orientation' fails below,
        // because that text starts out empty.
        std::string type = "map";
        if (engine::Status status = ReadText(root, "type", type, "map"); !status) return status;
        if (type != "map") return Fail("map", "'type' is '" + type + "', not 'map'");
        std::string orientation;
        if (engine::Status status = ReadText(root, "orientation", orientation, "map"); !status) return status;
        if (orientation != "orthogonal")
            return Fail("map", "orientation is '" + orientation + "'; stages are orthogonal maps");
        bool infinite = false;
        if (engine::Status status = ReadFlag(root, "infinite", infinite, "map"); !status) return status;
        if (infinite) return Fail("map", "is an infinite map; stages are maps of a fixed size");
        long long width = 0, height = 0, tileWidth = 0, tileHeight = 0;
        // Each key is paired with a pointer to its local, so one loop fills all four and stops at
        // the first bad one.
        for (auto [key, out] : {std::pair{"width", &width}, std::pair{"height", &height},
                                std::pair{"tilewidth", &tileWidth}, std::pair{"tileheight", &tileHeight}}) {
            if (engine::Status status = ReadGridSize(root, key, *out); !status) return status;
        }
        // The map's size in pixels is tiles times tile size: 9 tiles of 100 pixels make 900.
        m_Map.pixelWidth = width * tileWidth;
        m_Map.pixelHeight = height * tileHeight;
        return {};
    }

    // Called for the map's own list at depth 0 and again by ReadLayer for each group. `where`
    // names the owner of the list, and `offset` is the sum of the offsets above it.
    engine::Status ReadLayers(const json& layers, TiledPoint offset, int depth, const std::string& where) {
        if (!layers.is_array())
            return Fail(where, std::string("'layers' must be a list, got ") + engine::JsonTypeName(layers));
        for (size_t i = 0; i < layers.size(); ++i) {
            // Groups count as well as the layers in them, over the whole map: ten groups of ten
            // layers make 110. Counting before the test lets exactly MAX_MAP_LAYERS through.
            if (++m_LayerCount > MAX_MAP_LAYERS)
                return Fail(where, "has more than " + std::to_string(MAX_MAP_LAYERS) + " layers");
            if (engine::Status status = ReadLayer(layers[i], offset, depth, i); !status) return status;
        }
        return {};
    }

    // Serves messages only, so it never fails: a missing or odd id falls back to the position
    // counted from one. A second layer with no id, named "Props", reads as layer 2 "Props".
    std::string LayerLabel(const json& layer, size_t index) const {
        std::string label = "layer ";
        auto id = layer.find("id");
        std::optional<long long> number = id == layer.end() ? std::nullopt : WholeNumber(*id);
        label += std::to_string(number ? *number : static_cast<long long>(index) + 1);
        auto name = layer.find("name");
        if (name != layer.end() && name->is_string() && !name->get_ref<const std::string&>().empty())
            label += " \"" + name->get<std::string>() + "\"";
        return label;
    }

    engine::Status ReadLayer(const json& layer, TiledPoint offset, int depth, size_t index) {
        if (!layer.is_object())
            return Fail("map", std::string("a layer must be an object, got ") + engine::JsonTypeName(layer));
        std::string where = LayerLabel(layer, index);
        std::string type;
        if (engine::Status status = ReadText(layer, "type", type, where); !status) return status;
        auto properties = layer.find("properties");
        // An empty list is let through, since it sets nothing that could be lost.
        if (properties != layer.end() && !(properties->is_array() && properties->empty()))
            return Fail(where, "layer properties are not used by stages; set them on the map or on objects");
        // The editor draws a layer's objects moved by the offsets of the layer and its groups.
        TiledPoint own;
        if (engine::Status status = ReadNumber(layer, "offsetx", own.x, false, where); !status) return status;
        if (engine::Status status = ReadNumber(layer, "offsety", own.y, false, where); !status) return status;
        // Offsets add up on the way down: a layer moved by (5, 20) inside a group moved by (10, 0)
        // shifts its objects by (15, 20). ReadPlacement applies the sum.
        TiledPoint shifted{offset.x + own.x, offset.y + own.y};
        if (type == "objectgroup") {
            auto objects = layer.find("objects");
            // An object layer must have its list, though the list may be empty; a group without
            // 'layers' simply counts as empty.
            if (objects == layer.end()) return Fail(where, "has no 'objects'");
            if (!objects->is_array())
                return Fail(where,
                            std::string("'objects' must be a list, got ") + engine::JsonTypeName(*objects));
            for (size_t i = 0; i < objects->size(); ++i) {
                if (engine::Status status = ReadObject((*objects)[i], shifted, where, i); !status)
                    return status;
            }
            return {};
        }
        if (type == "group") {
            // Bounds the recursion between ReadLayer and ReadLayers. The map's own layers are at
            // depth 0, so MAX_LAYER_DEPTH groups may sit inside one another and the next one is
            // refused.
            if (depth + 1 > MAX_LAYER_DEPTH)
                return Fail(where, "group layers nest deeper than " + std::to_string(MAX_LAYER_DEPTH));
            auto children = layer.find("layers");
            if (children == layer.end()) return {};
            return ReadLayers(*children, shifted, depth + 1, where);
        }
        if (type == "tilelayer" || type == "imagelayer")
            return Fail(where, "is a " + std::string(type == "tilelayer" ? "tile" : "image") +
                                   " layer; stages are built from object layers only");
        return Fail(where, "unknown layer type '" + type + "'");
    }

    // Until the id is known an object can only be named by its place in the layer, so the first
    // errors use `position`. Id, name and type must be filled in before Label() gives a useful
    // text.
    engine::Status ReadIdentity(const json& object, TiledObject& out, const std::string& where,
                                size_t index) const {
        std::string position = where + ": object at position " + std::to_string(index + 1);
        auto id = object.find("id");
        std::optional<long long> number = id == object.end() ? std::nullopt : WholeNumber(*id);
        if (!number || *number <= 0 || *number > std::numeric_limits<int>::max())
            return Fail(position, "'id' must be a positive whole number");
        out.id = static_cast<int>(*number);
        if (engine::Status status = ReadText(object, "name", out.name, position); !status) return status;
        std::string type, className;
        if (engine::Status status = ReadText(object, "type", type, position); !status) return status;
        if (engine::Status status = ReadText(object, "class", className, position); !status) return status;
        // Either key may carry the type: an empty 'type' with 'class' "Thorn" gives "Thorn". If
        // both are empty the type stays empty, which is accepted here. Two different texts are
        // refused below rather than one winning silently.
        out.type = type.empty() ? className : type;
        if (!type.empty() && !className.empty() && type != className)
            return Fail(out.Label(), "its 'type' is '" + type + "' but its 'class' is '" + className +
                                         "'; they must agree");
        return {};
    }

    // Editor features that stages do not use; each is refused by name rather than misread.
    engine::Status RefuseUnusedKinds(const json& object, const std::string& where) const {
        struct Unused {
            const char* key;
            const char* why;
        };
        static constexpr Unused UNUSED[] = {
            {"template", "uses an object template; detach it so the map holds the whole object"},
            {"gid", "is a tile object; stages use points, rectangles, ellipses and polylines"},
            {"text", "is a text object; stages use points, rectangles, ellipses and polylines"},
            {"polygon", "is a polygon; stages use polylines"},
        };
        // The mere presence of a key refuses the object, whatever its value, and the first match
        // in table order is the one reported. This must run before ReadShape, which would take a
        // polygon or a text object for a rectangle.
        for (const Unused& unused : UNUSED) {
            if (object.contains(unused.key)) return Fail(where, unused.why);
        }
        // Unlike the keys above this is a flag, so an explicit false is allowed.
        bool capsule = false;
        if (engine::Status status = ReadFlag(object, "capsule", capsule, where); !status) return status;
        if (capsule)
            return Fail(where, "is a capsule; stages use points, rectangles, ellipses and polylines");
        return {};
    }

    engine::Status ReadShape(const json& object, TiledObject& out, const std::string& where) const {
        bool point = false, ellipse = false;
        if (engine::Status status = ReadFlag(object, "point", point, where); !status) return status;
        if (engine::Status status = ReadFlag(object, "ellipse", ellipse, where); !status) return status;
        auto polyline = object.find("polyline");
        // A polyline takes precedence over the two flags, which are checked for type but otherwise
        // ignored here.
        if (polyline != object.end()) {
            out.shape = TiledShape::POLYLINE;
            return ReadPoints(*polyline, out, where);
        }
        // A rectangle has no mark of its own in the map, so it is what remains when nothing else
        // applies. If both flags are set, point wins.
        out.shape = point ? TiledShape::POINT : ellipse ? TiledShape::ELLIPSE : TiledShape::RECTANGLE;
        return {};
    }

    // Points stay relative to the object: the layer offset moves only the object's own x and y,
    // and adding it here would shift the line twice. An empty list passes, as no lower limit is
    // applied here.
    engine::Status ReadPoints(const json& points, TiledObject& out, const std::string& where) const {
        if (!points.is_array())
            return Fail(where, std::string("'polyline' must be a list of points, got ") +
                                   engine::JsonTypeName(points));
        // Tested before the loop, so an overlong list is refused without reading its points.
        if (points.size() > MAX_POLYLINE_POINTS)
            return Fail(where, "the polyline has " + std::to_string(points.size()) + " points; at most " +
                                   std::to_string(MAX_POLYLINE_POINTS) + " are allowed");
        for (size_t i = 0; i < points.size(); ++i) {
            std::string at = where + ": polyline point " + std::to_string(i + 1);
            if (!points[i].is_object()) return Fail(at, "must be an object with 'x' and 'y'");
            TiledPoint point;
            if (engine::Status status = ReadNumber(points[i], "x", point.x, true, at); !status) return status;
            if (engine::Status status = ReadNumber(points[i], "y", point.y, true, at); !status) return status;
            out.points.push_back(point);
        }
        return {};
    }

    // Only x and y are required; an absent width, height or rotation keeps the value a new
    // TiledObject starts with.
    engine::Status ReadPlacement(const json& object, TiledObject& out, TiledPoint offset,
                                 const std::string& where) const {
        if (engine::Status status = ReadNumber(object, "x", out.x, true, where); !status) return status;
        if (engine::Status status = ReadNumber(object, "y", out.y, true, where); !status) return status;
        if (engine::Status status = ReadNumber(object, "width", out.width, false, where); !status)
            return status;
        if (engine::Status status = ReadNumber(object, "height", out.height, false, where); !status)
            return status;
        if (engine::Status status = ReadNumber(object, "rotation", out.rotation, false, where); !status)
            return status;
        if (out.width < 0 || out.height < 0) return Fail(where, "'width' and 'height' cannot be negative");
        // An object at x 100 in a layer shifted by 15 ends up at 115. Size and rotation are not
        // affected by layer offsets.
        out.x += offset.x;
        out.y += offset.y;
        return {};
    }

    // Identity comes first because the later steps need the object's own label for their errors.
    // The object joins the map only after every step has succeeded.
    engine::Status ReadObject(const json& object, TiledPoint offset, const std::string& layerLabel,
                              size_t index) {
        if (!object.is_object())
            return Fail(layerLabel,
                        std::string("an object must be an object, got ") + engine::JsonTypeName(object));
        // The current object is not in the list yet, so >= lets exactly MAX_MAP_OBJECTS through,
        // counted over all layers together.
        if (m_Map.objects.size() >= MAX_MAP_OBJECTS)
            return Fail(layerLabel, "the map has more than " + std::to_string(MAX_MAP_OBJECTS) + " objects");
        TiledObject out;
        if (engine::Status status = ReadIdentity(object, out, layerLabel, index); !status) return status;
        std::string where = out.Label();
        if (engine::Status status = RefuseUnusedKinds(object, where); !status) return status;
        if (engine::Status status = ReadShape(object, out, where); !status) return status;
        if (engine::Status status = ReadPlacement(object, out, offset, where); !status) return status;
        if (object.contains("properties")) {
            if (engine::Status status = ReadProperties(object["properties"], where, out.properties); !status)
                return status;
        }
        m_Map.objects.push_back(std::move(out));
        return {};
    }

    // Shared by the map and its objects; `where` says whose properties they are. The order in the
    // map is kept.
    engine::Status ReadProperties(const json& list, const std::string& where,
                                  std::vector<TiledProperty>& out) const {
        if (!list.is_array())
            return Fail(where, std::string("'properties' must be a list of {name, type, value}, got ") +
                                   engine::JsonTypeName(list));
        if (list.size() > MAX_PROPERTIES)
            return Fail(where, "has more than " + std::to_string(MAX_PROPERTIES) + " properties");
        std::set<std::string, std::less<>> seen;
        for (const json& entry : list) {
            TiledProperty property;
            if (engine::Status status = ReadProperty(entry, where, property); !status) return status;
            // insert reports false for a name already present. Names are compared exactly, so
            // "speed" and "Speed" are two properties.
            if (!seen.insert(property.name).second)
                return Fail(where, "property '" + property.name + "' is set twice");
            out.push_back(std::move(property));
        }
        return {};
    }

    engine::Status ReadProperty(const json& entry, const std::string& where, TiledProperty& out) const {
        // The order of these tests matters: each one makes the next legal. On a const json,
        // operator[] with a missing key is undefined, so contains has to come before it, as it
        // does for 'value' further down.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get_ref<const std::string&>().empty())
            return Fail(where, "each property must be an object with a 'name', a 'type' and a 'value'");
        out.name = entry["name"].get<std::string>();
        std::string at = where + ": property '" + out.name + "'";
        std::string typeName = "string";  // what the editor means when it leaves the type out
        if (engine::Status status = ReadText(entry, "type", typeName, at); !status) return status;
        std::string customType;
        if (engine::Status status = ReadText(entry, "propertytype", customType, at); !status) return status;
        // The editor stores a custom enum as an ordinary string or int with this key beside it, so
        // without the test it would pass as a plain value. An empty text counts as no custom type.
        if (!customType.empty())
            return Fail(at, "custom property types ('" + customType + "') are not used by stages");
        std::optional<TiledPropertyType> type = TiledPropertyTypeFromName(typeName);
        if (!type) return Fail(at, "'" + typeName + "' properties are not used by stages");
        out.type = *type;
        if (!entry.contains("value")) return Fail(at, "has no 'value'");
        return ReadValue(entry["value"], at, out);
    }

    // Checks the value against out.type, which the caller must have set already. The value is kept
    // as JSON, and only a colour is rewritten.
    engine::Status ReadValue(const json& value, const std::string& at, TiledProperty& out) const {
        auto wrong = [&](const char* expected) {
            return Fail(at, std::string("expected ") + expected + ", got " + engine::JsonTypeName(value));
        };
        switch (out.type) {
            case TiledPropertyType::BOOL:
                if (!value.is_boolean()) return wrong("true or false");
                break;
            case TiledPropertyType::INT: {
                std::optional<long long> number = WholeNumber(value);
                if (!number) return wrong("a whole number");
                // The value is stored as JSON, but it is held to the range of int, so 3000000000
                // is refused where int has 32 bits.
                if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
                    return Fail(at, "is out of range for a whole number");
                break;
            }
            case TiledPropertyType::FLOAT:
                // A whole number is fine for a float property: 2 is accepted and stored as it was
                // written.
                if (!value.is_number()) return wrong("a number");
                if (!std::isfinite(value.get<double>())) return Fail(at, "is not a finite number");
                break;
            case TiledPropertyType::STRING:
                if (!value.is_string()) return wrong("text");
                break;
            case TiledPropertyType::COLOR: {
                if (!value.is_string()) return wrong("a colour");
                std::optional<std::string> color = NormaliseColor(value.get<std::string>());
                if (!color)
                    return Fail(
                        at, "expected a colour like \"#AARRGGBB\", got \"" + value.get<std::string>() + "\"");
                // Returns here because the assignment after the switch would put the editor's
                // alpha-first text back in place of the converted colour.
                out.value = *color;
                return {};
            }
            case TiledPropertyType::OBJECT: {
                std::optional<long long> id = WholeNumber(value);
                // Zero is allowed because the editor writes it for a reference that is not set.
                // Whether an object with the id exists is not checked here, as it may come later
                // in the map.
                if (!id || *id < 0 || *id > std::numeric_limits<int>::max()) return wrong("an object id");
                break;
            }
        }
        out.value = value;
        return {};
    }

    // Runs once all layers are read. The pointers in `seen` lead into m_Map.objects and hold only
    // because the vector no longer grows.
    engine::Status CheckUniqueIds() const {
        std::map<int, const TiledObject*> seen;
        for (const TiledObject& object : m_Map.objects) {
            // emplace keeps the entry that is already there, so `first` leads to the earlier
            // object. With ids 4, 7, 4 the error is about the third object and names the first as
            // the owner of the id.
            auto [first, isNew] = seen.emplace(object.id, &object);
            if (!isNew)
                return Fail(object.Label(), "its id is already used by " + first->second->Label() +
                                                "; every object needs its own id");
        }
        return {};
    }

    // A reference, so the string given to the constructor must outlive the reader.
    const std::string& m_Label;
    TiledMap m_Map;
    // Counts layers at every depth, so it belongs to the reader and not to one ReadLayers call.
    size_t m_LayerCount = 0;
};

}  // namespace

const char* TiledShapeName(TiledShape shape) {
    for (const ShapeName& entry : SHAPE_NAMES) {
        if (entry.shape == shape) return entry.name;
    }
    return "?";
}

// The match is exact and case-sensitive: "point" is found, "Point" is not.
std::optional<TiledShape> TiledShapeFromName(std::string_view name) {
    for (const ShapeName& entry : SHAPE_NAMES) {
        if (name == entry.name) return entry.shape;
    }
    return std::nullopt;
}

const char* TiledPropertyTypeName(TiledPropertyType type) {
    for (const PropertyTypeName& entry : PROPERTY_TYPE_NAMES) {
        if (entry.type == type) return entry.name;
    }
    return "?";
}

// The inverse of TiledPropertyTypeName, with the same exact match; no value means the name has no
// row in the table.
std::optional<TiledPropertyType> TiledPropertyTypeFromName(std::string_view name) {
    for (const PropertyTypeName& entry : PROPERTY_TYPE_NAMES) {
        if (name == entry.name) return entry.type;
    }
    return std::nullopt;
}

// Shows the name, or the type when there is no name: id 12 with no name and type "Thorn" reads as
// object 12 "Thorn". With neither, it is just object 12.
std::string TiledObject::Label() const {
    std::string label = "object " + std::to_string(id);
    const std::string& shown = name.empty() ? type : name;
    if (!shown.empty()) label += " \"" + shown + "\"";
    return label;
}

engine::Result<TiledMap> ReadTiledMap(std::string_view text, const std::string& label) {
    // Tested before parsing, so oversized text costs no parsing work and the error can state both
    // sizes.
    if (text.size() > MAX_MAP_BYTES)
        return engine::Error{label + ": " + std::to_string(text.size()) +
                             " bytes is too large for a stage map (at most " + std::to_string(MAX_MAP_BYTES) +
                             ")"};
    auto document = engine::ParseJson(text, label, MAX_MAP_BYTES);
    if (!document) return document.GetError();
    // The temporary reader lives until Read has returned, and `label` and the parsed document
    // outlast it, so the references it uses stay valid.
    return MapReader(label).Read(document->Raw());
}

}  // namespace keldra

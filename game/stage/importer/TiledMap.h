#pragma once
// Reading a stage map saved by the level editor (its JSON map format, .tmj) into plain data:
// the map's size and custom properties and every object of its object layers, with the layer
// offsets already added. Only what stages use is accepted; anything else in the file (tile or
// image layers, tile, text or polygon objects, object templates, other property types) is an
// error naming the file, the object and the field, so nothing a designer placed is silently
// lost. The sizes are bounded so that a hostile file cannot make the reader allocate without
// limit.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace keldra {

inline constexpr size_t MAX_MAP_BYTES = 1024 * 1024;
inline constexpr size_t MAX_MAP_OBJECTS = 1000;
inline constexpr size_t MAX_MAP_LAYERS = 64;  // object and group layers together
inline constexpr int MAX_LAYER_DEPTH = 8;     // group layers inside group layers
inline constexpr size_t MAX_POLYLINE_POINTS = 256;
inline constexpr size_t MAX_PROPERTIES = 64;  // on one object, or on the map
// Coordinates and sizes in pixels; a stage is 900 x 1600, so anything beyond this is a mistake.
inline constexpr double MAX_COORDINATE = 1.0e6;

enum class TiledShape { POINT, RECTANGLE, ELLIPSE, POLYLINE };
enum class TiledPropertyType { BOOL, INT, FLOAT, STRING, COLOR, OBJECT };

const char* TiledShapeName(TiledShape shape);
std::optional<TiledShape> TiledShapeFromName(std::string_view name);
const char* TiledPropertyTypeName(TiledPropertyType type);
std::optional<TiledPropertyType> TiledPropertyTypeFromName(std::string_view name);

struct TiledProperty {
    std::string name;
    TiledPropertyType type = TiledPropertyType::STRING;
    // bool, whole number, number or text as in the file; a colour as "#RRGGBBAA" (the editor
    // writes "#AARRGGBB"); an object reference as the object's id, 0 for none.
    nlohmann::json value;
};

struct TiledPoint {
    double x = 0;
    double y = 0;
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string type;  // "type" or, from editor versions that write it, "class"
    TiledShape shape = TiledShape::RECTANGLE;
    // Pixels, y down from the map's top-left corner. For a rectangle or an ellipse (x, y) is
    // the top-left corner of its box before rotation; for a polyline the origin its points are
    // relative to. Rotation is clockwise degrees about (x, y).
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotation = 0;
    std::vector<TiledPoint> points;
    std::vector<TiledProperty> properties;

    // "object 12 "Thorn"" (the name, or the type when it has none), for error messages.
    std::string Label() const;
};

struct TiledMap {
    long long pixelWidth = 0;
    long long pixelHeight = 0;
    std::vector<TiledProperty> properties;
    std::vector<TiledObject> objects;  // in file order: layer by layer, each layer's own order
};

// Parses a map's text; `label` ("content/stages/stage_003.tmj") begins every error.
engine::Result<TiledMap> ReadTiledMap(std::string_view text, const std::string& label);

}  // namespace keldra

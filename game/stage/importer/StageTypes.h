#pragma once
// How the objects of a stage map become a stage template, as content/stages/types.json sets it
// out: the prefab each object type instances, the editor shapes it takes and how a shape's size
// reaches the prefab, the custom properties it takes and the field each one sets, and the rules
// for the stage as a whole (the root's components, fixed children, map properties, lists of
// objects, how many objects of a kind a stage needs). The format is described in
// content/stages/README.md. Component and field names are checked later, by the template
// loader, against the registered components: the prefabs and components named here may be
// built after this file is written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "game/stage/importer/TiledMap.h"

namespace keldra {

// How a value is written into its field.
enum class FieldForm {
    PLAIN,           // as it is
    VECTOR2,         // text "x, y" becomes [x, y]
    MATERIAL_COLOR,  // a colour becomes an inline material with that "_Color"
};

// One field of one component on the instance's root, or one element of a list field.
struct FieldTarget {
    std::string component;
    std::string field;
    int index = -1;  // the element of a list field; -1 for the whole field
    FieldForm form = FieldForm::PLAIN;

    // "ThornMove.posi[0]", for messages.
    std::string Describe() const;
    bool SameSlot(const FieldTarget& other) const {
        return component == other.component && field == other.field && index == other.index;
    }
};

struct PropertyRule {
    std::string name;
    TiledPropertyType type = TiledPropertyType::STRING;
    std::optional<FieldTarget> target;  // a map property may only feed objects' stageProperties
    bool required = false;
    std::vector<std::string> objectTypes;  // object properties: the types they may name (empty: any)
};

// A polyline point that becomes a child object of the instance, named by a field.
struct MarkerRule {
    std::string name;
    FieldTarget target;
};

struct ShapeRule {
    TiledShape shape = TiledShape::POINT;
    std::string prefab;                     // empty: a plain object with no template
    std::vector<FieldTarget> size;          // rectangle: [width, height] in world units
    std::vector<FieldTarget> radius;        // ellipse (a circle): its radius in world units
    std::optional<engine::Vec2> scaleSize;  // rectangle: the prefab's size at scale 1
    std::optional<float> scaleDiameter;     // ellipse: the prefab's diameter at scale 1
    std::vector<FieldTarget> points;        // polyline: its points relative to the object
    std::vector<MarkerRule> markers;        // polyline: one child per point, in order
    size_t minPoints = 2;
    size_t maxPoints = MAX_POLYLINE_POINTS;
    std::vector<std::string> required;  // properties this shape needs besides the type's own
    // Map properties that set fields of every object of this type and shape.
    std::vector<std::pair<std::string, std::vector<FieldTarget>>> stageProperties;
};

struct ObjectType {
    std::string name;
    std::string parent;  // a fixed child of the stage that holds these objects; empty: the root
    std::vector<ShapeRule> shapes;
    std::vector<PropertyRule> properties;

    const ShapeRule* FindShape(TiledShape shape) const;
    const PropertyRule* FindProperty(std::string_view property) const;
    std::vector<std::string> PropertyNames() const;
    // "a point or an ellipse"
    std::string ShapeList() const;
};

struct CountRule {
    std::vector<std::string> types;
    int min = 0;
    std::optional<int> max;
};

// Every object of the given types, in map order, as a list of object paths in a root field.
struct ListRule {
    std::vector<std::string> types;
    FieldTarget target;
};

struct StageRules {
    nlohmann::json components = nlohmann::json::array();  // template components of the root
    nlohmann::json children = nlohmann::json::array();    // template nodes every stage has
    std::vector<PropertyRule> properties;                 // the map's custom properties
    std::vector<ListRule> lists;
    std::vector<CountRule> counts;

    const PropertyRule* FindProperty(std::string_view property) const;
    std::vector<std::string> PropertyNames() const;
};

class StageTypes {
public:
    // `label` ("content/stages/types.json") begins every error.
    static engine::Result<StageTypes> Parse(const nlohmann::json& json, const std::string& label);
    static engine::Result<StageTypes> Load(const std::filesystem::path& file, const std::string& label);

    // Map pixels per world unit, and the play area in world units: a map is exactly the play
    // area, its centre the world origin.
    float PixelsPerUnit() const { return m_PixelsPerUnit; }
    engine::Vec2 PlayArea() const { return m_PlayArea; }
    const StageRules& Stage() const { return m_Stage; }
    const std::vector<ObjectType>& Types() const { return m_Types; }
    const ObjectType* FindType(std::string_view name) const;
    std::vector<std::string> TypeNames() const;
    // Every prefab named, once each.
    std::vector<std::string> Prefabs() const;

private:
    friend class StageTypesReader;
    float m_PixelsPerUnit = 100;
    engine::Vec2 m_PlayArea{9, 16};
    StageRules m_Stage;
    std::vector<ObjectType> m_Types;
};

}  // namespace keldra

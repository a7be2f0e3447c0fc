#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/GameComponents.h"
#include "game/stage/importer/StageTypes.h"
#include "game/stage/importer/TiledStageLoader.h"

namespace keldra {
namespace {

using nlohmann::json;

// Stand-ins for the stage root's component and the gimmicks, so the maps can be built into
// real objects before the game's own components exist.
class TiledTestStage : public engine::Component {
public:
    // Starts at 0 while the good map is expected to give 3, so a map property that does not reach
    // the root shows up.
    int m_TutorialLevel = 0;
    engine::Ref<engine::GameObject> coins;
    // Collected from the map's Line objects; the good map is expected to give one entry.
    std::vector<engine::Ref<engine::GameObject>> m_Lines;
};

class TiledTestGimmick : public engine::Component {
public:
    // The defaults from here on differ from what the good map must end up with (count 12, kakudo
    // 30, m_IsRound true, move (0, -1)), so a field that was skipped fails its check instead of
    // passing by chance.
    int count = 0;
    float kakudo = 360;
    bool m_IsRound = false;
    engine::Vec2 move{1, 0};
    std::string label;
    // In path order, with the start at index 0. A Mover fills it either from the two points of its
    // polyline or from its 'from' and 'to' waypoint properties.
    std::vector<engine::Ref<engine::GameObject>> posi;
    engine::Ref<engine::GameObject> key;
    // Both ends refer to marker objects made from the line's two points, so their world positions
    // already include the line's own turn.
    engine::Ref<engine::GameObject> m_Start;
    engine::Ref<engine::GameObject> m_End;
};

// The strings, not the C++ names, are what the content files and messages go by: an expected error
// further down speaks of TiledTestGimmick.posi[0]. Renaming a member here means keeping its
// string, or changing the fixture and the messages with it.
void RegisterStandIns() {
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<TiledTestStage>("TiledTestStage")
        .Field("m_TutorialLevel", &TiledTestStage::m_TutorialLevel)
        .Field("coins", &TiledTestStage::coins)
        .Field("m_Lines", &TiledTestStage::m_Lines);
    registry.Register<TiledTestGimmick>("TiledTestGimmick")
        .Field("count", &TiledTestGimmick::count)
        .Field("kakudo", &TiledTestGimmick::kakudo)
        .Field("m_IsRound", &TiledTestGimmick::m_IsRound)
        .Field("move", &TiledTestGimmick::move)
        .Field("label", &TiledTestGimmick::label)
        .Field("posi", &TiledTestGimmick::posi)
        .Field("key", &TiledTestGimmick::key)
        .Field("m_Start", &TiledTestGimmick::m_Start)
        .Field("m_End", &TiledTestGimmick::m_End);
}

// A content folder with its own types.json, prefabs and a map saved as the editor saves one.
std::filesystem::path FixtureContent() {
    // KELDRA_TEST_DIR is a macro the build has to define as the path of the tests folder.
    return std::filesystem::path(KELDRA_TEST_DIR) / "game/stage/importer/fixtures/tiled";
}

// Loaded once, on the first call, and then shared by reference, so callers must not expect a
// changed types.json to be read again. Tests that need altered rules parse their own copy.
const StageTypes& FixtureTypes() {
    static const StageTypes types = [] {
        auto loaded = StageTypes::Load(FixtureContent() / "stages/types.json", "fixtures/types.json");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return one. A failed load is reported here and later callers get empty rules.
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        return loaded ? loaded.Value() : StageTypes{};
    }();
    return types;
}

// Goes to the converter beside the map text as the map's label; expected errors start with it.
const std::string BAD_LABEL = "content/stages/bad.tmj";

// Coordinates are editor pixels. The name is left empty on purpose: node names and messages then
// fall back on the type, which is why the tests look for a node called "Spike" and a message about
// object 20 "Spike".
json Point(int id, const std::string& type, double x, double y) {
    return {{"id", id}, {"name", ""}, {"type", type}, {"point", true}, {"x", x},
            {"y", y},   {"width", 0}, {"height", 0},  {"rotation", 0}, {"visible", true}};
}

// Carries no shape key, which makes it a rectangle; a test adds "ellipse" to get a circle. (x, y)
// is the top-left corner, and rotation is in degrees, clockwise about that corner.
json Box(int id, const std::string& type, double x, double y, double width, double height,
         double rotation = 0) {
    return {{"id", id},       {"name", ""},       {"type", type},         {"x", x},         {"y", y},
            {"width", width}, {"height", height}, {"rotation", rotation}, {"visible", true}};
}

// The points are pixel offsets from (x, y), not map positions: x 200, y 800 with points (0, 0) and
// (400, 0) is a line from (200, 800) to (600, 800).
json Polyline(int id, const std::string& type, double x, double y,
              std::vector<std::pair<double, double>> points) {
    json list = json::array();
    for (auto [px, py] : points) list.push_back({{"x", px}, {"y", py}});
    return {{"id", id}, {"name", ""},       {"type", type}, {"x", x},
            {"y", y},   {"polyline", list}, {"rotation", 0}};
}

// Takes the object by value, so the caller's copy, such as the shared spike below, stays as it
// was. A key that exists already is replaced whole, not merged.
json With(json object, const json& changes) {
    object.update(changes);
    return object;
}

// The declared type and the value are given separately so that a test can make them disagree, for
// example a "bool" property holding 1.
json Property(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// A list of properties, always a JSON array: a braced list of one json would be the element
// itself or an array of it depending on the compiler.
json Properties(std::vector<json> properties) {
    return json(std::move(properties));
}

// Replaces an existing property list instead of adding to it, so the properties an object needs
// have to be passed in one call.
json WithProperties(json object, std::vector<json> properties) {
    object["properties"] = Properties(std::move(properties));
    return object;
}

// The smallest map a stage allows: one launcher and one target.
json MinimalMap() {
    // Ids 1 and 2 are taken here, so objects that tests add start at 20 unless a clash is the
    // point. The map is 9 x 16 tiles of 100 pixels, which gives the 900 x 1600 pixels a stage must
    // have.
    json layer = {{"id", 1},
                  {"name", "Stage"},
                  {"type", "objectgroup"},
                  {"draworder", "topdown"},
                  {"objects", {Point(1, "Launcher", 450, 1400), Point(2, "Target", 450, 200)}}};
    return {
        {"type", "map"},    {"orientation", "orthogonal"}, {"infinite", false}, {"width", 9}, {"height", 16},
        {"tilewidth", 100}, {"tileheight", 100},           {"layers", {layer}}};
}

// A reference into the map, so changes through it edit the map itself. Tests rely on the order in
// MinimalMap: index 0 is the Launcher, index 1 the Target.
json& Objects(json& map) {
    return map["layers"][0]["objects"];
}

// Goes through text and not the json value, so that the converter's parsing and its limit on the
// file size are exercised as well.
engine::Result<json> Convert(const json& map) {
    return ConvertTiledStage(map.dump(), BAD_LABEL, FixtureTypes());
}

// The converted node of the first object named `name` directly below the root.
const json* FindNode(const json& stage, const std::string& name) {
    // operator[] on a const json does not add a missing key, so the stage must have "children" and
    // each child a "name". The returned pointer leads into the stage, which has to outlive it.
    for (const json& child : stage["children"]) {
        if (child["name"] == name) return &child;
    }
    return nullptr;
}

// Euler angles may come back as 330 where the test expects -30; remainder brings them into -180 to
// 180, so 330 - 360 = -30.
double ZDegrees(const engine::Transform& transform) {
    return std::remainder(static_cast<double>(transform.EulerAngles().z), 360.0);
}

// Checks the position after the parents' transforms are applied, so nested objects compare in
// stage coordinates too. ASSERT_NE makes a missing object fail with its label, and it needs this
// helper to return void.
void ExpectWorld(const engine::GameObject* object, float x, float y, const char* what) {
    ASSERT_NE(object, nullptr) << what;
    engine::Vec3 position = object->GetTransform().Position();
    EXPECT_NEAR(position.x, x, 1e-4) << what;
    EXPECT_NEAR(position.y, y, 1e-4) << what;
}

class TiledStageLoaderTest : public ::testing::Test {
protected:
    // Runs before each test against the one global registry, so registering the same names again
    // has to stay harmless. Components come first because the prefabs and types of the content
    // folder name them.
    void SetUp() override {
        RegisterGameComponents();
        RegisterStandIns();
        // The maps' object types come from the runtime's own content folder, not the game's.
        m_Runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{FixtureContent()});
    }

    // Owns the scene the loaded stage is built in, so it must outlive the references a test takes
    // from that stage. gtest makes a new fixture object per test, so nothing instantiated carries
    // over.
    std::unique_ptr<engine::Runtime> m_Runtime;
};

TEST_F(TiledStageLoaderTest, MapLoadsByNameAsAPlacedStage) {
    // No stages/good.json: the library finds stages/good.tmj and converts it.
    engine::ScopedLogCapture quiet;  // no physics world or renderer here, which the colliders mention
    auto loaded = m_Runtime->Templates().Load("stages/good");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    // Load gives just a template. The checks below read the instance, where prefab defaults, the
    // map's overrides and references between objects have come together.
    engine::GameObject& stage = engine::Instantiate(m_Runtime->GetScene(), *loaded.Value());
    engine::Transform& root = stage.GetTransform();
    // Takes a path from the stage root, with "/" stepping down to a child, and gives nullptr when
    // nothing is there.
    auto child = [&root](const char* path) {
        engine::Transform* found = root.Find(path);
        return found != nullptr ? &found->GetGameObject() : nullptr;
    };

    // The launcher at (450, 1400) px turned 30 degrees clockwise in the editor: 6 units below
    // the centre, its prefab's muzzle leaning right.
    engine::GameObject* launcher = child("Launcher");
    ExpectWorld(launcher, 0, -6, "launcher");
    // Clockwise in the editor is negative in the world, so 30 becomes -30.
    EXPECT_NEAR(ZDegrees(launcher->GetTransform()), -30, 1e-3);
    // The muzzle sits 0.5 above the launcher in the prefab. Turned by -30 degrees that offset
    // becomes (0.5 sin 30, 0.5 cos 30) = (0.25, 0.433), which shows that the turn carries over to
    // the prefab's children.
    ExpectWorld(child("Launcher/Muzzle"), 0.25f, -6 + 0.5f * std::cos(30 * 3.14159265f / 180), "muzzle");
    EXPECT_EQ(launcher->GetComponent<TiledTestGimmick>()->count, 12);

    // A 200 x 100 px rectangle: placed at its centre, scaled against the prefab's 1 x 0.5.
    engine::GameObject* spike = child("Spike");
    ExpectWorld(spike, -2.5f, 4.5f, "spike");
    // 200 x 100 pixels are 2 x 1 units, so the factors are 2 / 1 and 1 / 0.5. Both are 2 although
    // the sides differ.
    EXPECT_NEAR(spike->GetTransform().LocalScale().x, 2, 1e-5);
    EXPECT_NEAR(spike->GetTransform().LocalScale().y, 2, 1e-5);
    const TiledTestGimmick& gimmick = *spike->GetComponent<TiledTestGimmick>();
    EXPECT_TRUE(gimmick.m_IsRound);
    EXPECT_FLOAT_EQ(gimmick.kakudo, 30);
    EXPECT_FLOAT_EQ(gimmick.move.x, 0);
    EXPECT_FLOAT_EQ(gimmick.move.y, -1);

    // Rectangle walls get their size and the map's wall colour; polylines become edge chains.
    engine::GameObject* floor = child("Floor");
    ExpectWorld(floor, 0, -7.5f, "floor");
    // Collider and renderer hold separate sizes that must both follow the map. The width is read
    // from one and the height from the other: 9 x 1 units, the full width of the stage.
    EXPECT_FLOAT_EQ(floor->GetComponent<engine::BoxCollider2D>()->m_Size.x, 9);
    EXPECT_FLOAT_EQ(floor->GetComponent<engine::BoxRenderer>()->m_Size.y, 1);
    const auto& material = floor->GetComponent<engine::BoxRenderer>()->m_Material.inlineMaterial;
    ASSERT_NE(material, nullptr);
    // The map writes colours as #AARRGGBB, alpha first. Reading them as RGBA would shift the
    // channels, which the checks on red, blue and alpha would show.
    engine::Color color = material->GetColor("_Color");
    EXPECT_NEAR(color.r, 0x33 / 255.0f, 1e-4);
    EXPECT_NEAR(color.b, 0x99 / 255.0f, 1e-4);
    EXPECT_NEAR(color.a, 1, 1e-4);
    engine::GameObject* edge = child("Wall");
    ExpectWorld(edge, -2.5f, -1.5f, "edge wall");
    // Points are relative to the object, which sits at the centre of their bounding box: x runs
    // from -1 to 1 and y from -0.5 to 0.5. Their average would be off centre, at x = 1/3.
    const std::vector<engine::Vec2> expectedPoints = {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}};
    const auto& points = edge->GetComponent<engine::EdgeCollider2D>()->m_Points;
    // Must stop the test on a mismatch, since the loop indexes expectedPoints by the size of
    // points.
    ASSERT_EQ(points.size(), expectedPoints.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expectedPoints[i].x, 1e-5) << i;
        EXPECT_NEAR(points[i].y, expectedPoints[i].y, 1e-5) << i;
    }

    // A line turned 90 degrees clockwise runs from (300, 600) px down to (300, 900) px.
    const TiledTestGimmick& line = *child("Line")->GetComponent<TiledTestGimmick>();
    // In world units the line runs from ((300 - 450) / 100, (800 - 600) / 100) = (-1.5, 2) to
    // (-1.5, -1). Without the turn both ends would share one y.
    ExpectWorld(line.m_Start.Get(), -1.5f, 2, "line start");
    ExpectWorld(line.m_End.Get(), -1.5f, -1, "line end");

    // A path given as a polyline, and one given by two waypoints inside offset group layers.
    const TiledTestGimmick& drawnPath = *child("Mover_10")->GetComponent<TiledTestGimmick>();
    // ASSERT keeps the indexing below from reading past the end of a shorter path.
    ASSERT_EQ(drawnPath.posi.size(), 2u);
    ExpectWorld(drawnPath.posi[0].Get(), 1.5f, -4, "path start");
    ExpectWorld(drawnPath.posi[1].Get(), 1.5f, -2, "path end");
    const TiledTestGimmick& pointPath = *child("Mover_13")->GetComponent<TiledTestGimmick>();
    // The same two-entry posi comes out as for the drawn path, so the component cannot tell which
    // way the path was given.
    ASSERT_EQ(pointPath.posi.size(), 2u);
    ExpectWorld(pointPath.posi[0].Get(), -2.5f, 7.5f, "first waypoint");
    ExpectWorld(pointPath.posi[1].Get(), -0.5f, 7.5f, "second waypoint");

    // Pick-ups sit under their parent; an object property names the object it points at.
    EXPECT_EQ(child("Target")->GetComponent<TiledTestGimmick>()->key.Get(), child("Pickups/Key"));
    ExpectWorld(child("Pickups/Key"), 2.5f, 1, "key");
    EXPECT_NE(child("Pickups/Pickup_7"), nullptr);
    EXPECT_NE(child("Pickups/Pickup_8"), nullptr);

    // The root: the map's properties, the list of lines, the fixed children.
    const TiledTestStage& rootComponent = *stage.GetComponent<TiledTestStage>();
    EXPECT_EQ(rootComponent.m_TutorialLevel, 3);
    EXPECT_EQ(rootComponent.coins.Get(), child("Pickups"));
    ASSERT_EQ(rootComponent.m_Lines.size(), 1u);
    // The list holds the line object itself, not one of its end markers.
    EXPECT_EQ(rootComponent.m_Lines[0].Get(), child("Line"));
    ASSERT_NE(child("Drawable"), nullptr);
    EXPECT_EQ(child("Drawable")->Layer(), 8);
}

// The editor measures y down from the top-left corner and turns clockwise about (x, y); the
// world has its origin at the centre, y up, and turns counter-clockwise.
TEST_F(TiledStageLoaderTest, EditorPixelsBecomeWorldPlacement) {
    struct Row {
        const char* what;
        json object;
        double x, y, rotation;
    };
    // World x is (px - 450) / 100 and world y is (800 - py) / 100. In the clockwise row the centre
    // starts 100 right of and 50 below the corner at (450, 800); turned 90 degrees it lies 50 left
    // and 100 below, at (400, 900), which is (-0.5, -1). The other turn puts it at (500, 700),
    // which is (0.5, 1).
    const Row rows[] = {
        {"point at the centre", Point(20, "Spike", 450, 800), 0, 0, 0},
        {"point at the top-left corner", Point(20, "Spike", 0, 0), -4.5, 8, 0},
        {"point at the bottom-right corner", Point(20, "Spike", 900, 1600), 4.5, -8, 0},
        {"rectangle", Box(20, "Spike", 100, 100, 200, 100), -2.5, 6.5, 0},
        // Turned about its top-left corner: the centre swings round to below-left of it.
        {"rectangle turned 90 clockwise", Box(20, "Spike", 450, 800, 200, 100, 90), -0.5, -1, -90},
        {"rectangle turned 90 counter-clockwise", Box(20, "Spike", 450, 800, 200, 100, -90), 0.5, 1, 90},
        {"circle", Box(20, "Spike", 0, 0, 200, 200), -3.5, 7, 0},
    };
    for (const Row& row : rows) {
        json map = MinimalMap();
        Objects(map).push_back(row.object);
        // The flag is what separates a circle from a rectangle. Its (x, y) stays the corner of the
        // bounding box, so the 200 wide circle at (0, 0) has its centre at (100, 100) pixels.
        if (std::string(row.what) == "circle") Objects(map).back()["ellipse"] = true;
        auto converted = Convert(map);
        ASSERT_TRUE(converted) << row.what << ": " << converted.ErrorMessage();
        const json* node = FindNode(*converted, "Spike");
        ASSERT_NE(node, nullptr) << row.what;
        // The node lies directly below the stage root, so its position is already the stage
        // coordinate from the table.
        EXPECT_NEAR((*node)["position"][0].get<double>(), row.x, 1e-5) << row.what;
        EXPECT_NEAR((*node)["position"][1].get<double>(), row.y, 1e-5) << row.what;
        EXPECT_NEAR((*node)["rotation"].get<double>(), row.rotation, 1e-9) << row.what;
    }
}

TEST_F(TiledStageLoaderTest, TypeComesFromTypeOrClass) {
    struct Row {
        const char* what;
        json keys;
        const char* error;  // nullptr: accepted
    };
    // Either key alone is enough and an empty one counts as absent; two that are filled in must
    // say the same.
    const Row rows[] = {
        {"type only", {{"type", "Spike"}}, nullptr},
        {"class only", {{"class", "Spike"}}, nullptr},
        {"both agreeing", {{"type", "Spike"}, {"class", "Spike"}}, nullptr},
        {"an empty type beside a class", {{"type", ""}, {"class", "Spike"}}, nullptr},
        {"both disagreeing",
         {{"type", "Spike"}, {"class", "Pickup"}},
         "object 20 \"Spike\": its 'type' is 'Spike' but its 'class' is 'Pickup'; they must agree"},
    };
    for (const Row& row : rows) {
        json object = Point(20, "", 100, 100);
        // Point writes an empty type. Left in, it would turn the "class only" row into the row
        // with an empty type beside a class.
        object.erase("type");
        object.update(row.keys);
        json map = MinimalMap();
        Objects(map).push_back(object);
        auto converted = Convert(map);
        if (row.error == nullptr) {
            ASSERT_TRUE(converted) << row.what << ": " << converted.ErrorMessage();
            const json* node = FindNode(*converted, "Spike");
            ASSERT_NE(node, nullptr) << row.what;
            EXPECT_EQ((*node)["template"], "prefabs/Gimmick") << row.what;
        } else {
            ASSERT_FALSE(converted) << row.what;
            // Compares the whole text, so anything added before or after the message fails, unlike
            // the substring check of the next test.
            EXPECT_EQ(converted.ErrorMessage(), BAD_LABEL + ": " + row.error) << row.what;
        }
    }
}

TEST_F(TiledStageLoaderTest, BadMapsNameTheFileTheObjectAndTheField) {
    using Change = std::function<void(json&)>;
    // Captures the object by value because the change runs later, in the loop below, when the
    // argument of add is gone.
    auto add = [](json object) -> Change { return [object](json& map) { Objects(map).push_back(object); }; };
    // Makes a zigzag, (0, 0), (10, 10), (20, 0) and so on, so neighbouring points keep apart and a
    // row about the number of points is not refused for points on top of each other.
    auto polyline = [](int count) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < count; ++i) points.emplace_back(i * 10.0, (i % 2) * 10.0);
        return points;
    };
    json spike = Point(20, "Spike", 100, 100);
    struct Row {
        const char* what;
        Change change;
        std::string message;
    };
    // A row makes one change to a map that is otherwise valid, so the message belongs to that
    // change. Some rows also pin the order of checks: a Wall with 9 points is told its own limit
    // of 2 to 8, but with 257 it gets the general limit of 256, so that one is tested first.
    const std::vector<Row> rows = {
        // The map and its layers.
        {"isometric", [](json& m) { m["orientation"] = "isometric"; },
         "map: orientation is 'isometric'; stages are orthogonal maps"},
        {"wrong size", [](json& m) { m["width"] = 8; },
         "map: is 800 x 1600 pixels; a stage is 900 x 1600 (the play area at 100 pixels per world unit)"},
        {"infinite", [](json& m) { m["infinite"] = true; }, "map: is an infinite map"},
        {"layers not a list", [](json& m) { m["layers"] = json::object(); },
         "map: 'layers' must be a list, got an object"},
        {"tile layer",
         [](json& m) { m["layers"].push_back({{"id", 7}, {"name", "Ground"}, {"type", "tilelayer"}, {"data", {1}}}); },
         "layer 7 \"Ground\": is a tile layer; stages are built from object layers only"},
        {"layer properties", [](json& m) { m["layers"][0]["properties"] = Properties({Property("speed", "int", 1)}); },
         "layer 1 \"Stage\": layer properties are not used by stages"},
        {"groups too deep",
         [](json& m) {
             json layer = {{"type", "objectgroup"}, {"objects", json::array()}};
             // Wraps the layer nine times, one more than the 8 allowed. The innermost layer has no
             // objects, so nothing else can be reported.
             for (int i = 0; i < 9; ++i) layer = {{"id", 10 + i}, {"type", "group"}, {"layers", {layer}}};
             m["layers"].push_back(layer);
         },
         "group layers nest deeper than 8"},
        // An object's kind and shape.
        {"unknown type", add(Point(20, "Spik", 100, 100)),
         "object 20 \"Spik\": unknown type 'Spik' (did you mean 'Spike'?)"},
        {"no type", add(Point(20, "", 100, 100)), "object 20: has no type; set its class to one of BigTarget, Launcher,"},
        {"shape not taken", add(Box(20, "Pickup", 100, 100, 10, 10)),
         "object 20 \"Pickup\": Pickup takes a point, not a rectangle"},
        {"tile object", add(With(spike, {{"gid", 3}})), "object 20 \"Spike\": is a tile object"},
        {"object template", add(With(spike, {{"template", "thorn.tx"}})),
         "object 20 \"Spike\": uses an object template; detach it"},
        {"x is text", add(With(spike, {{"x", "100"}})), "object 20 \"Spike\": 'x' must be a number, got text"},
        {"duplicate id", add(Point(1, "Spike", 100, 100)),
         "object 1 \"Spike\": its id is already used by object 1 \"Launcher\""},
        {"slash in name", add(With(spike, {{"name", "a/b"}})),
         "object 20 \"a/b\": its name cannot be '.', '..' or hold '/'"},
        // Sizes and points.
        {"ellipse not a circle", add(With(Box(20, "Spike", 0, 0, 100, 50), {{"ellipse", true}})),
         "object 20 \"Spike\": must be a circle (its width and height are 100 and 50)"},
        {"rectangle without size", add(Box(20, "Spike", 100, 100, 0, 0)),
         "object 20 \"Spike\": has no size; its width and height set the Spike's size"},
        {"marker count", add(Polyline(20, "Line", 100, 100, polyline(3))),
         "object 20 \"Line\": its polyline has 3 points; a Line has 2"},
        {"over the type's points", add(Polyline(20, "Wall", 100, 100, polyline(9))),
         "object 20 \"Wall\": its polyline has 9 points; a Wall has 2 to 8"},
        {"over any polyline's points", add(Polyline(20, "Wall", 100, 100, polyline(257))),
         "object 20 \"Wall\": the polyline has 257 points; at most 256 are allowed"},
        {"points on top of each other", add(Polyline(20, "Wall", 100, 100, {{0, 0}, {0, 0.1}})),
         "object 20 \"Wall\": polyline points 1 and 2 lie on top of each other"},
        // Properties.
        {"misspelt property", add(WithProperties(spike, {Property("m_IsRond", "bool", true)})),
         "object 20 \"Spike\": property 'm_IsRond' is not a property of Spike (did you mean 'm_IsRound'?)"},
        {"another type's property",
         add(WithProperties(Point(20, "Pickup", 100, 100), {Property("kakudo", "float", 30)})),
         "object 20 \"Pickup\": property 'kakudo' is not a property of Pickup (Spike takes it)"},
        {"property of the wrong type", add(WithProperties(spike, {Property("kakudo", "int", 30)})),
         "object 20 \"Spike\": property 'kakudo' is an int property; Spike takes it as float"},
        {"value of the wrong shape", add(WithProperties(spike, {Property("m_IsRound", "bool", 1)})),
         "object 20 \"Spike\": property 'm_IsRound': expected true or false, got a whole number"},
        {"property type not used", add(WithProperties(spike, {Property("label", "file", "a.png")})),
         "object 20 \"Spike\": property 'label': 'file' properties are not used by stages"},
        {"property set twice",
         add(WithProperties(spike, {Property("kakudo", "float", 1), Property("kakudo", "float", 2)})),
         "object 20 \"Spike\": property 'kakudo' is set twice"},
        {"properties in the old object form", add(With(spike, {{"properties", {{"kakudo", 30}}}})),
         "object 20 \"Spike\": 'properties' must be a list of {name, type, value}, got an object"},
        {"vector text that is not two numbers", add(WithProperties(spike, {Property("move", "string", "left")})),
         "object 20 \"Spike\": property 'move' must be two numbers like \"1, 0\", got \"left\""},
        {"required property missing",
         [](json& m) {
             // The waypoint exists and 'from' refers to it correctly, which leaves the missing
             // 'to' as the one thing wrong.
             Objects(m).push_back(Point(21, "Waypoint", 10, 10));
             Objects(m).push_back(WithProperties(Point(20, "Mover", 100, 100), {Property("from", "object", 21)}));
         },
         "object 20 \"Mover\": property 'to' is required for a Mover drawn as a point"},
        {"reference to a missing object",
         [](json& m) { Objects(m)[1]["properties"] = Properties({Property("key", "object", 99)}); },
         "object 2 \"Target\": property 'key' refers to object 99, which is not in the map"},
        {"reference to the wrong type",
         [](json& m) { Objects(m)[1]["properties"] = Properties({Property("key", "object", 1)}); },
         "object 2 \"Target\": property 'key' refers to object 1 \"Launcher\", a Launcher; it takes Pickup"},
        {"property and shape set one field",
         [](json& m) {
             // The polyline already fills posi[0] and posi[1], and 'from' aims at posi[0] too. The
             // message counts points from 1, while the field index in it counts from 0.
             Objects(m).push_back(Point(21, "Waypoint", 10, 10));
             Objects(m).push_back(WithProperties(Polyline(20, "Mover", 100, 100, {{0, 0}, {0, 100}}),
                                                 {Property("from", "object", 21)}));
         },
         "object 20 \"Mover\": property 'from' sets TiledTestGimmick.posi[0], which its polyline's point 1 sets "
         "already"},
        // The map's own properties.
        {"unknown map property", [](json& m) { m["properties"] = Properties({Property("levl", "int", 3)}); },
         "map property 'levl' is not a stage property (did you mean 'level'?)"},
        {"map property of the wrong type", [](json& m) { m["properties"] = Properties({Property("level", "float", 3)}); },
         "map property 'level' is a float property; stages take it as int"},
        {"bad colour", [](json& m) { m["properties"] = Properties({Property("wallColor", "color", "red")}); },
         "map: property 'wallColor': expected a colour like \"#AARRGGBB\", got \"red\""},
        // What a stage must hold, and how much a file may hold.
        {"two launchers", add(Point(20, "Launcher", 100, 100)), "a stage needs exactly 1 Launcher, this map has 2"},
        {"no target", [](json& m) { Objects(m).erase(1); },
         "a stage needs at least 1 Target or BigTarget, this map has 0"},
        {"too many objects",
         [](json& m) {
             // Together with the launcher and the target this makes 1002 objects. The ids run from
             // 100 to 1099, so no clash of ids gets in first.
             for (int i = 0; i < 1000; ++i) Objects(m).push_back(Point(100 + i, "Pickup", 10, 10));
         },
         "layer 1 \"Stage\": the map has more than 1000 objects"},
        {"too large a file",
         [](json& m) { m["properties"] = Properties({Property("level", "string", std::string(1100000, 'x'))}); },
         "bytes is too large for a stage map (at most 1048576)"},
    };
    // The last row also shows that size is checked early: its 'level' property is a string of
    // 1,100,000 characters where an int belongs, yet the message is about the 1,048,576 bytes.
    for (const Row& row : rows) {
        // A fresh map per row, since the change edits it in place and would otherwise leak into
        // the next row.
        json map = MinimalMap();
        row.change(map);
        auto converted = Convert(map);
        ASSERT_FALSE(converted) << row.what;
        const std::string& message = converted.ErrorMessage();
        // The label must open the message, while the row's text may stand anywhere after it; a few
        // rows give just part of a long message.
        EXPECT_EQ(message.rfind(BAD_LABEL + ": ", 0), 0u) << row.what << ": " << message;
        EXPECT_NE(message.find(row.message), std::string::npos)
            << row.what << ":\n  got  " << message << "\n  want " << row.message;
    }
    // Broken JSON cannot come out of dump(), so this case skips Convert and passes the text
    // directly.
    auto text = ConvertTiledStage("{\"layers\": [", BAD_LABEL, FixtureTypes());
    ASSERT_FALSE(text);
    EXPECT_EQ(text.ErrorMessage().rfind(BAD_LABEL + ": not valid JSON", 0), 0u) << text.ErrorMessage();
}

TEST_F(TiledStageLoaderTest, BadTypesFilesAreRefusedWithTheirPlace) {
    using Change = std::function<void(json&)>;
    struct Row {
        const char* what;
        Change change;
        std::string message;
    };
    // The paths in the messages follow the nesting of types.json, so an author can find the entry:
    // types, then the type's name, then the key at fault.
    const std::vector<Row> rows = {
        {"misspelt key", [](json& t) { t["types"]["Spike"]["propertys"] = json::object(); },
         "types.json: types/Spike/propertys: unknown key (did you mean 'properties'?)"},
        {"prefab outside content names",
         [](json& t) { t["types"]["Spike"]["prefab"] = "../prefabs/Gimmick"; },
         "types.json: types/Spike/prefab: '../prefabs/Gimmick' is not a template name"},
        {"unknown shape", [](json& t) { t["types"]["Spike"]["shapes"]["polygon"] = json::object(); },
         "types.json: types/Spike/shapes/polygon: unknown shape"},
        {"size on a point",
         [](json& t) { t["types"]["Launcher"]["shapes"]["point"]["size"] = json::array(); },
         "types.json: types/Launcher/shapes/point/size: unknown key"},
        {"unknown property type",
         [](json& t) { t["types"]["Spike"]["properties"]["kakudo"]["type"] = "double"; },
         "types.json: types/Spike/properties/kakudo/type: unknown type 'double'"},
        {"vector2 from a number",
         [](json& t) { t["types"]["Spike"]["properties"]["kakudo"]["as"] = "vector2"; },
         "types.json: types/Spike/properties/kakudo/as: vector2 reads a string property"},
        {"unknown object type",
         [](json& t) { t["types"]["Target"]["properties"]["key"]["objectTypes"] = {"Pikcup"}; },
         "types.json: types/Target/properties/key/objectTypes: unknown type 'Pikcup' (did you mean "
         "'Pickup'?)"},
        {"parent that is not a stage child", [](json& t) { t["types"]["Pickup"]["parent"] = "Coins"; },
         "types.json: types/Pickup/parent: 'Coins' is not one of stage/children"},
        {"placed parent",
         [](json& t) {
             // Index 1 must be the "Pickups" child in the fixture. Objects below it have their
             // positions written in stage coordinates, so a parent moved to (1, 0) would shift
             // them by one unit; that is why it is refused.
             t["stage"]["children"][1]["position"] = {1, 0};
         },
         "types.json: types/Pickup/parent: 'Pickups' holds objects placed in stage coordinates"},
        {"root target on a missing component",
         [](json& t) { t["stage"]["properties"]["level"]["component"] = "StageRoot"; },
         "types.json: stage/properties/level: the stage root has no StageRoot component"},
        {"markers with point counts",
         [](json& t) { t["types"]["Line"]["shapes"]["polyline"]["maxPoints"] = 3; },
         "types.json: types/Line/shapes/polyline/markers: markers fix the number of points"},
        {"count of an unknown type", [](json& t) { t["stage"]["counts"][0]["types"] = {"Lancher"}; },
         "types.json: stage/counts: unknown type 'Lancher' (did you mean 'Launcher'?)"},
        {"required property the type lacks",
         [](json& t) { t["types"]["Mover"]["shapes"]["point"]["required"] = {"form"}; },
         "types.json: types/Mover/shapes/point/required: 'form' is not a property of Mover"},
    };
    std::ifstream file(FixtureContent() / "stages/types.json");
    const json valid = json::parse(file);
    // The untouched file has to parse first, or the rows below could fail for a reason that has
    // nothing to do with their change.
    ASSERT_TRUE(StageTypes::Parse(valid, "types.json"));
    for (const Row& row : rows) {
        // Works on a copy, so a change made for one row is gone for the next.
        json types = valid;
        row.change(types);
        auto parsed = StageTypes::Parse(types, "types.json");
        ASSERT_FALSE(parsed) << row.what;
        EXPECT_NE(parsed.ErrorMessage().find(row.message), std::string::npos)
            << row.what << ":\n  got  " << parsed.ErrorMessage() << "\n  want " << row.message;
    }
}

// The game's own types.json: it loads, names prefabs only by their plain name under prefabs/,
// and every field it names on a component that exists already is a real field.
TEST_F(TiledStageLoaderTest, ShippedTypesLoadAndNameRealFields) {
    auto types = StageTypes::Load(engine::DefaultContentRoot() / STAGE_TYPES_FILE, "types.json");
    ASSERT_TRUE(types) << types.ErrorMessage();

    // regex_match has to cover the whole string: "prefabs/Key" fits, while a subfolder, a file
    // ending or a lower-case first letter does not.
    const std::regex prefabShape("prefabs/[A-Z][A-Za-z0-9]*");
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(types->Prefabs().empty());
    for (const std::string& prefab : types->Prefabs())
        EXPECT_TRUE(std::regex_match(prefab, prefabShape)) << prefab;

    // Gathers the component fields that the rules can write to, from the stage's own rules and
    // from the object types and their shapes. A new kind of rule with a target has to be added
    // here, or its field names go unchecked.
    std::vector<FieldTarget> targets;
    for (const PropertyRule& rule : types->Stage().properties) {
        // A stage property may have no target on the root and instead feed the objects' shapes, as
        // the wall colour does; those targets are collected from stageProperties below.
        if (rule.target) targets.push_back(*rule.target);
    }
    for (const ListRule& rule : types->Stage().lists) targets.push_back(rule.target);
    for (const ObjectType& type : types->Types()) {
        for (const PropertyRule& rule : type.properties) targets.push_back(*rule.target);
        for (const ShapeRule& shape : type.shapes) {
            // The three lists have the same element type, so a loop over their addresses visits
            // them without copying.
            for (const auto* list : {&shape.size, &shape.radius, &shape.points}) {
                targets.insert(targets.end(), list->begin(), list->end());
            }
            for (const MarkerRule& marker : shape.markers) targets.push_back(marker.target);
            for (const auto& [name, fed] : shape.stageProperties)
                targets.insert(targets.end(), fed.begin(), fed.end());
        }
    }
    const engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // Counts the targets whose component was found. The others are skipped, so without this count
    // the test would pass even with no component registered.
    int checked = 0;
    for (const FieldTarget& target : targets) {
        const engine::ComponentType* component = registry.Find(target.component);
        if (component == nullptr) continue;  // built later; the template loader checks it then
        EXPECT_NE(component->FindField(target.field), nullptr) << target.Describe();
        ++checked;
    }
    EXPECT_GT(checked, 0);

    // The fixed children are valid template objects for the game's tags and layers.
    engine::Runtime game;
    // Parse takes a single object, so the list of children is wrapped in a parent made up for the
    // check. It runs on a Runtime with default options, not on the fixture's, which points at the
    // test content.
    auto children =
        game.Templates().Parse({{"name", "Stage"}, {"children", types->Stage().children}}, "children");
    EXPECT_TRUE(children) << children.ErrorMessage();
}

// The game's mapping on a map of its own kinds: what each kind's properties and shapes become.
TEST_F(TiledStageLoaderTest, ShippedTypesMapTheGameObjects) {
    auto types = StageTypes::Load(engine::DefaultContentRoot() / STAGE_TYPES_FILE, "types.json");
    ASSERT_TRUE(types) << types.ErrorMessage();
    json map = MinimalMap();
    map["properties"] = Properties({Property("m_TutorialLevel", "int", 2)});
    // Replaces the whole list, so the Launcher and Target of MinimalMap are gone: those types
    // belong to the fixture's rules. Spring and Goal take their places here.
    Objects(map) = {
        Point(1, "Spring", 450, 1400),
        WithProperties(Point(2, "Goal", 450, 200), {Property("key", "object", 3)}),
        Point(3, "Key", 100, 100),
        WithProperties(With(Box(4, "SpikedBall", 100, 100, 150, 150), {{"ellipse", true}}),
                       {Property("move", "string", "-1, 0"), Property("m_MoveSpeed", "float", 3)}),
        WithProperties(Box(5, "RotatingWall", 100, 500, 300, 50), {Property("kakudo", "float", 45)}),
        Polyline(6, "TutorialLine", 200, 800, {{0, 0}, {400, 0}}),
        Polyline(7, "MovingThorn", 200, 1000, {{0, 0}, {400, 0}}),
    };
    // Convert is tied to the fixture's rules, so the converter is called directly with the game's.
    auto converted = ConvertTiledStage(map.dump(), "content/stages/probe.tmj", *types);
    ASSERT_TRUE(converted) << converted.ErrorMessage();
    const json& stage = *converted;

    const json& root = stage["components"][0];
    EXPECT_EQ(root["type"], "StageInstance");
    EXPECT_EQ(root["fields"]["m_TutorialLevel"], 2);
    // json::array makes the expected value a list even with a single entry; one line must not
    // collapse into a plain string.
    EXPECT_EQ(root["fields"]["m_TutorialAnimations"], json::array({"TutorialLine"}));
    EXPECT_EQ(root["fields"]["coins"], "Coins");

    const json* goal = FindNode(stage, "Goal");
    ASSERT_NE(goal, nullptr);
    // References are written as paths from the stage root. The key was placed under "Coins", so
    // object 3 becomes "Coins/Key". Comparing the whole component also catches fields that should
    // not be there.
    EXPECT_EQ((*goal)["components"][0], json({{"type", "Goal"}, {"fields", {{"key", "Coins/Key"}}}}));
    const json* ball = FindNode(stage, "SpikedBall");
    ASSERT_NE(ball, nullptr);
    // The circle is 150 pixels or 1.5 units across, so a factor of 0.5 means an unscaled width of
    // 3. A circle scales z along with x and y.
    EXPECT_EQ((*ball)["scale"], json({0.5, 0.5, 0.5}));
    // The text "-1, 0" has turned into two numbers, not stayed a string.
    EXPECT_EQ((*ball)["components"][0]["fields"]["move"], json({-1.0, 0.0}));
    const json* wall = FindNode(stage, "RotatingWall");
    ASSERT_NE(wall, nullptr);
    // 300 x 50 pixels are 3 x 0.5 units against an unscaled size of 1 x 1. Unlike the circle, a
    // rectangle leaves z at 1.
    EXPECT_EQ((*wall)["scale"], json({3.0, 0.5, 1}));
    // The map's type name and the component's name differ: a RotatingWall object sets fields on
    // RotateWall.
    EXPECT_EQ((*wall)["components"][0], json({{"type", "RotateWall"}, {"fields", {{"kakudo", 45.0}}}}));
    const json* line = FindNode(stage, "TutorialLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ((*line)["components"][0]["fields"]["m_StartTransform"], "TutorialLine/LineStart");
    // The line runs from (200, 800) to (600, 800) and its node sits at the middle, (400, 800), so
    // the end lies 200 pixels or 2 units to the right. Index 1 holds because the markers keep the
    // order of the points.
    EXPECT_EQ((*line)["children"][1], json({{"name", "LineEnd"}, {"position", {2.0, 0.0}}}));
    const json* thorn = FindNode(stage, "MovingThorn");
    ASSERT_NE(thorn, nullptr);
    // The drawn path becomes two marker children, and the field lists their paths with the start
    // first.
    EXPECT_EQ((*thorn)["components"][0]["fields"]["posi"],
              json::array({"MovingThorn/PathStart", "MovingThorn/PathEnd"}));
}

}  // namespace
}  // namespace keldra

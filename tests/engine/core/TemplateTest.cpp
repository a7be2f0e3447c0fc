/*
 * Checks how JSON templates become live objects, with real files in a temporary content folder. A
 * text is parsed into a template, where bad names, types and references are reported, and
 * Instantiate then builds objects from it, as often as wanted. References are written as object
 * paths, resolved in the file that wrote them and bound separately for each instance. The
 * component types must be registered before a text that names them is parsed. The last tests cover
 * replacing a whole scene and fields that hold a template.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "support/Recorder.h"
#include "support/TempFolder.h"

namespace keldra::engine {

enum class Shade { LIGHT, DARK };
// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// that encloses the primary template. The strings are what the JSON may contain, and their order
// is the order listed in the error for an unknown value.
template <>
struct EnumNames<Shade> {
    static constexpr std::pair<const char*, Shade> VALUES[] = {{"LIGHT", Shade::LIGHT},
                                                               {"DARK", Shade::DARK}};
};

namespace {

using keldra::testing::TempFolder;

// Has a field for each kind of value these tests load: numbers, a flag, vector, color, enum,
// lists, and references to objects and to a component.
struct Linker : Component {
    int m_Count = 0;
    float m_Speed = 0;
    bool m_On = false;
    Vec2 m_Offset;
    Color m_Tint;
    Shade m_Shade = Shade::LIGHT;
    std::vector<int> m_Steps;
    Ref<GameObject> m_Target;
    Ref<Linker> m_Partner;
    std::vector<Ref<GameObject>> m_Group;
    // What Awake saw: every field and reference is set before any callback runs.
    std::string awakeSaw;
    void Awake() override { awakeSaw = m_Target ? m_Target->Name() : "nothing"; }
};

// The strings are the keys allowed under "fields" in the JSON. A key that is not registered here
// makes parsing fail, and awakeSaw is left out because Awake fills it.
void RegisterLinker() {
    ComponentRegistry::Global()
        .Register<Linker>("Linker")
        .Field("m_Count", &Linker::m_Count)
        .Field("m_Speed", &Linker::m_Speed)
        .Field("m_On", &Linker::m_On)
        .Field("m_Offset", &Linker::m_Offset)
        .Field("m_Tint", &Linker::m_Tint)
        .Field("m_Shade", &Linker::m_Shade)
        .Field("m_Steps", &Linker::m_Steps)
        .Field("m_Target", &Linker::m_Target)
        .Field("m_Partner", &Linker::m_Partner)
        .Field("m_Group", &Linker::m_Group);
}

class TemplateTest : public ::testing::Test {
protected:
    // The runtime is created last, when project.json with the tag Goal and the layer Drawable is
    // already in the folder.
    void SetUp() override {
        RegisterLinker();
        m_Content.Write("project.json", R"({"tags": ["Goal"], "layers": {"8": "Drawable"}})");
        m_Content.Write("prefabs/Coin.json", R"({"name": "Coin", "position": [1, 2],
            "components": [{"type": "Linker", "fields": {"m_Count": 5, "m_Target": "Shine"}}],
            "children": [{"name": "Shine"}]})");
        // Names itself as its own child, for the test that expects such a cycle to be reported.
        m_Content.Write("prefabs/Loop.json",
                        R"({"name": "Loop", "children": [{"template": "prefabs/Loop"}]})");
        m_Content.Write("scenes/Main.json",
                        R"({"objects": [{"name": "Manager", "components": [{"type": "Linker"}]},
                                                          {"name": "Board"}]})");
        m_Content.Write("scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
        m_Runtime = std::make_unique<Runtime>(RuntimeOptions{m_Content.Path()});
    }

    // Nothing named test.json is written to the folder; the name just marks where an error came
    // from.
    Result<TemplatePtr> Parse(const std::string& text) {
        return m_Runtime->Templates().ParseText(text, "test.json");
    }

    TempFolder m_Content;
    // A pointer, because the runtime can be built only after SetUp has written the files. Declared
    // after m_Content, it is destroyed before the folder object.
    std::unique_ptr<Runtime> m_Runtime;
};

TEST_F(TemplateTest, FieldsAndReferencesAreSetBeforeAwake) {
    // Paths start below the file's top object, so Hand is "Arm/Hand" without "Root". A "." means
    // the top object itself, and null gives an empty reference.
    auto parsed = Parse(R"({
        "name": "Root", "tag": "Goal", "layer": "Drawable", "scale": 2, "rotation": 90,
        "components": [{"type": "Linker", "fields": {
            "m_Count": 3, "m_Speed": 4.5, "m_On": true, "m_Offset": [1, -1], "m_Tint": "#FF000080",
            "m_Shade": "DARK", "m_Steps": [1, 2, 3], "m_Target": "Arm/Hand", "m_Partner": "Arm",
            "m_Group": [".", "Arm", null]}}],
        "children": [{"name": "Arm", "components": [{"type": "Linker", "enabled": false}],
                      "children": [{"name": "Hand", "active": false}]}]})");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& root = Instantiate(m_Runtime->GetScene(), *parsed.Value());
    Linker* linker = root.GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    // Hand is inactive and lies deeper in the tree than this component, yet the reference was in
    // place when Awake ran.
    EXPECT_EQ(linker->awakeSaw, "Hand");
    EXPECT_EQ(linker->m_Count, 3);
    EXPECT_FLOAT_EQ(linker->m_Speed, 4.5f);
    EXPECT_TRUE(linker->m_On);
    EXPECT_EQ(linker->m_Offset, (Vec2{1, -1}));
    // The last two hex digits of the color are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(linker->m_Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(linker->m_Shade, Shade::DARK);
    EXPECT_EQ(linker->m_Steps, (std::vector<int>{1, 2, 3}));
    Transform* arm = root.GetTransform().Find("Arm");
    // "Arm" is written like an object path, but the field is a Ref<Linker>, so it resolves to the
    // Linker on that object.
    EXPECT_EQ(linker->m_Partner.Get(), arm->GetGameObject().GetComponent<Linker>());
    EXPECT_FALSE(linker->m_Partner->IsEnabled());
    ASSERT_EQ(linker->m_Group.size(), 3u);
    EXPECT_EQ(linker->m_Group[0].Get(), &root);
    EXPECT_FALSE(linker->m_Group[2]);
    EXPECT_EQ(root.Tag(), "Goal");
    // The layer is given by name, and project.json maps Drawable to 8.
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_FALSE(root.GetTransform().Find("Arm/Hand")->GetGameObject().ActiveSelf());

    // Two instances: references point inside their own instance.
    GameObject& second = Instantiate(m_Runtime->GetScene(), *parsed.Value(), {5, 0, 0}, Quat::Identity());
    // Two steps up from Hand lead through Arm to the top object, which must be the second instance
    // and not the first.
    EXPECT_EQ(second.GetComponent<Linker>()->m_Target->GetTransform().Parent()->Parent(),
              &second.GetTransform());
    EXPECT_EQ(second.GetTransform().Position(), (Vec3{5, 0, 0}));
}

TEST_F(TemplateTest, NestedTemplateTakesTheNodesPlacementAndKeepsItsOwnReferences) {
    // CoinA gives its own position and an additional child, while CoinB gives no position.
    // Coin.json itself has position [1, 2], a Linker and the child Shine.
    auto parsed = Parse(R"({"name": "Stage", "children": [
        {"template": "prefabs/Coin", "name": "CoinA", "position": [3, 0], "children": [{"name": "Extra"}]},
        {"template": "prefabs/Coin", "name": "CoinB", "active": false}],
        "components": [{"type": "Linker", "fields": {"m_Target": "CoinA/Shine"}}]})");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& stage = Instantiate(m_Runtime->GetScene(), *parsed.Value());
    Transform* coinA = stage.GetTransform().Find("CoinA");
    ASSERT_NE(coinA, nullptr);
    EXPECT_EQ(coinA->LocalPosition(), (Vec3{3, 0, 0}));
    EXPECT_NE(coinA->Find("Extra"), nullptr);
    EXPECT_EQ(coinA->GetGameObject().GetComponent<Linker>()->m_Count, 5);
    // Coin.json says "Shine", counted from the coin, and the stage says "CoinA/Shine", counted
    // from the stage. Both must end at the same object.
    EXPECT_EQ(coinA->GetGameObject().GetComponent<Linker>()->m_Target.Get(),
              &coinA->Find("Shine")->GetGameObject());
    EXPECT_EQ(stage.GetComponent<Linker>()->m_Target.Get(), &coinA->Find("Shine")->GetGameObject());
    Transform* coinB = stage.GetTransform().Find("CoinB");
    EXPECT_EQ(coinB->LocalPosition(), (Vec3{1, 2, 0})) << "keeps the template's own placement";
    EXPECT_FALSE(coinB->GetGameObject().ActiveSelf());
}

TEST_F(TemplateTest, InstanceOverridesFieldsOfItsTemplatesComponents) {
    // The entry has the same type as the component in Coin.json, so its fields are laid over that
    // component. It sets m_Speed and m_Partner and leaves m_Count and m_Target alone.
    auto parsed = Parse(R"({"name": "Stage", "children": [
        {"name": "Marker"},
        {"template": "prefabs/Coin", "name": "Coin",
         "components": [{"type": "Linker", "fields": {"m_Speed": 7, "m_Partner": "Coin"}}]}]})");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& stage = Instantiate(m_Runtime->GetScene(), *parsed.Value());
    GameObject& coin = stage.GetTransform().Find("Coin")->GetGameObject();
    ASSERT_EQ(coin.GetComponents<Linker>().size(), 1u) << "overrides, not a second component";
    Linker* linker = coin.GetComponent<Linker>();
    EXPECT_EQ(linker->m_Count, 5) << "the template's own value stays";
    EXPECT_FLOAT_EQ(linker->m_Speed, 7);
    EXPECT_EQ(linker->m_Target.Get(), &coin.GetTransform().Find("Shine")->GetGameObject())
        << "the template's paths still resolve inside the template";
    // Coin.json has no object at the path "Coin", since its top object is "." there, so this path
    // can resolve only from the stage.
    EXPECT_EQ(linker->m_Partner.Get(), linker) << "the override's paths resolve in the file that wrote them";
}

TEST_F(TemplateTest, BadFilesFailWithFileObjectPathAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Paths in the messages start with "objects/" and the top object's name, then go through the
    // children to the component and field. Errors about another template name that template's file
    // instead of test.json.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Linkr"}]})",
         "test.json: objects/A/components/Linkr: unknown component type 'Linkr' (did you mean 'Linker'?)"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "fields": {"m_Cont": 1}}]}]})",
         "test.json: objects/A/B/components/Linker: unknown field 'm_Cont' (did you mean 'm_Count'?)"},
        {R"({"name": "A", "components": [{"type": "Linker", "fields": {"m_Count": "three"}}]})",
         "test.json: objects/A/components/Linker/m_Count: expected a whole number, got text"},
        {R"({"name": "A", "components": [{"type": "Linker", "fields": {"m_Count": 1.5}}]})",
         "test.json: objects/A/components/Linker/m_Count: expected a whole number, got a number"},
        {R"({"name": "A", "components": [{"type": "Linker", "fields": {"m_Offset": [1]}}]})",
         "test.json: objects/A/components/Linker/m_Offset: expected a list of 2 numbers, got a list of 1"},
        {R"({"name": "A", "components": [{"type": "Linker", "fields": {"m_Shade": "GREY"}}]})",
         "test.json: objects/A/components/Linker/m_Shade: unknown value 'GREY' (expected one of LIGHT, "
         "DARK)"},
        {R"({"name": "A", "components": [{"type": "Linker", "fields": {"m_Target": "Nowhere"}}]})",
         "test.json: objects/A/components/Linker/m_Target: no object 'Nowhere' in this file"},
        {R"({"name": "A", "components": [{"type": "Linker", "fields": {"m_Partner": "B"}}], "children": [{"name": "B"}]})",
         "test.json: objects/A/components/Linker/m_Partner: object 'B' has no component of the referenced "
         "type"},
        {R"({"name": "A", "components": [{"type": "Linker", "fields": {"m_Steps": [1, "x"]}}]})",
         "test.json: objects/A/components/Linker/m_Steps[1]: expected a whole number, got text"},
        {R"({"name": "A", "positon": [0, 0]})",
         "test.json: objects/A: unknown key 'positon' (did you mean 'position'?)"},
        {R"({"name": "A", "tag": "Goall"})",
         "test.json: objects/A/tag: unknown tag 'Goall' (did you mean 'Goal'?)"},
        {R"({"name": "A", "layer": "Sky"})", "test.json: objects/A/layer: unknown layer 'Sky'"},
        {R"({"name": "A", "template": "prefabs/Missing"})", "content/prefabs/Missing.json: no such file"},
        {R"({"name": "A", "template": "prefabs/Loop"})", "content/prefabs/Loop.json: includes itself"},
        {R"({"name": "A", "template": "../secret"})", "not a name inside content/"},
        {R"({"name": )", "test.json: not valid JSON"},
        {R"([1, 2])", "test.json: expected an object at the top of the file"},
    };
    for (const Case& c : cases) {
        auto parsed = Parse(c.text);
        ASSERT_FALSE(parsed) << c.text;
        // Looks for the message anywhere in the error, because an error from a nested template may
        // also say where it was included.
        EXPECT_NE(parsed.ErrorMessage().find(c.message), std::string::npos)
            << "got:      " << parsed.ErrorMessage() << "\nexpected: " << c.message;
    }
}

TEST_F(TemplateTest, ReloadTearsDownTheOldSceneAndKeepsStatics) {
    // A static belongs to the program and not to the scene, so replacing the scene must leave its
    // value alone.
    static int s_SurvivesReload = 0;
    keldra::testing::CallLog log;
    keldra::testing::Recorder::Register();
    // The label M replaces the object's name Manager in the log entries.
    m_Content.Write(
        "scenes/Recorded.json",
        R"({"objects": [{"name": "Manager", "components": [{"type": "Recorder", "fields": {"m_Label": "M"}}]}]})");
    keldra::testing::Recorder::s_Log = &log;
    ASSERT_TRUE(m_Runtime->LoadScene("Recorded"));
    s_SurvivesReload = 42;
    m_Runtime->Frame(1.0 / 60);
    // Drops what the first load and the first frame logged, so the list below starts with the
    // reload frame.
    log.Take();
    // Only asks for the load. The old scene still gets its full frame, is torn down after
    // LateUpdate, and the new one then wakes in the same Frame call. Its Start is not in the list
    // because it waits for the next frame.
    m_Runtime->RequestSceneLoad("Recorded");
    // The first frame's 0.0167 s was short of a 0.02 s fixed step. With this one the sum is 0.033
    // s, which gives exactly one FixedUpdate.
    m_Runtime->Frame(1.0 / 60);
    // Cleared before the next LoadScene destroys the recorder, which would otherwise add to the
    // log being compared.
    keldra::testing::Recorder::s_Log = nullptr;
    EXPECT_EQ(log.calls, (std::vector<std::string>{"M.FixedUpdate", "M.Update", "M.LateUpdate", "M.OnDisable",
                                                   "M.OnDestroy", "M.Awake", "M.OnEnable"}));
    EXPECT_EQ(s_SurvivesReload, 42);
    EXPECT_EQ(m_Runtime->GetScene().ObjectCount(), 1u);

    ASSERT_TRUE(m_Runtime->LoadScene("Other"));
    EXPECT_NE(m_Runtime->GetScene().Find("Elsewhere"), nullptr);
    EXPECT_EQ(m_Runtime->GetScene().Find("Manager"), nullptr);
    EXPECT_FALSE(m_Runtime->LoadScene("Nope"));
    // The failed load does not bring back the scene before it: Elsewhere is gone and the scene is
    // empty.
    EXPECT_EQ(m_Runtime->GetScene().ObjectCount(), 0u);
}

}  // namespace
}  // namespace keldra::engine

namespace keldra::engine {
namespace {

// Holds a template and not a reference to an object, so its field takes a template name such as
// "prefabs/Ball".
struct Spawner : Component {
    TemplatePtr m_Prefab;
};

TEST(TemplateFieldTest, FieldNamingATemplateLoadsItWithTheFile) {
    ComponentRegistry::Global().Register<Spawner>("TemplateSpawner").Field("m_Prefab", &Spawner::m_Prefab);
    keldra::testing::TempFolder content;
    content.Write("prefabs/Ball.json", R"({"name": "Ball"})");
    Runtime runtime(RuntimeOptions{content.Path()});
    // Ball.json is read during this parse, so a wrong name shows up here and not when something is
    // first spawned.
    auto parsed = runtime.Templates().ParseText(
        R"({"name": "Pool", "components": [{"type": "TemplateSpawner", "fields": {"m_Prefab": "prefabs/Ball"}}]})",
        "pool.json");
    ASSERT_TRUE(parsed) << parsed.ErrorMessage();
    GameObject& pool = Instantiate(runtime.GetScene(), *parsed.Value());
    const TemplatePtr& prefab = pool.GetComponent<Spawner>()->m_Prefab;
    ASSERT_TRUE(prefab);
    // The loaded template can be instantiated directly, without another lookup by name.
    EXPECT_EQ(Instantiate(runtime.GetScene(), *prefab).Name(), "Ball");

    auto missing = runtime.Templates().ParseText(
        R"({"name": "Pool", "components": [{"type": "TemplateSpawner", "fields": {"m_Prefab": "prefabs/Nope"}}]})",
        "pool.json");
    ASSERT_FALSE(missing);
    // The error carries both ends of the problem: the file that could not be found and, checked
    // next, the field that asked for it.
    EXPECT_NE(missing.ErrorMessage().find("content/prefabs/Nope.json: no such file"), std::string::npos);
    EXPECT_NE(missing.ErrorMessage().find("pool.json: objects/Pool/components/TemplateSpawner/m_Prefab"),
              std::string::npos);
}

}  // namespace
}  // namespace keldra::engine

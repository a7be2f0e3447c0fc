/*
 * Checks how AssetManager turns a running level number into a stage template, a label and a world.
 * The content is written to a temporary folder first, then a runtime is opened on it and the
 * manager is created from a template that names the three lists. The expected tables follow one
 * pattern: five ordinary stages, then a boss, with both sequences starting over when they run out.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/GameComponents.h"
#include "game/stage/AssetManager.h"
#include "support/TempFolder.h"

namespace keldra {
namespace {

// Ten stages in the first list, five after, two bosses; each stage template is named after its
// list and position so the mapping can be read back.
class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        // Writes one file per stage and then the list naming them: prefix "B" with count 2 gives
        // stages/B0 and stages/B1, listed in stages/lists/B.json.
        auto list = [&](const std::string& prefix, int count) {
            std::string names;
            for (int i = 0; i < count; ++i) {
                std::string name = "stages/" + prefix + std::to_string(i);
                m_Content.Write(name + ".json", R"({"name": ")" + prefix + std::to_string(i) + R"("})");
                names += (i ? ", \"" : "\"") + name + "\"";
            }
            m_Content.Write("stages/lists/" + prefix + ".json", R"({"m_StageList": [)" + names + "]}");
        };
        // The files must exist before the template is parsed, because parsing already follows the
        // lists and reports a stage that is missing.
        list("F", 10);
        list("A", 5);
        list("B", 2);
        m_Runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{m_Content.Path()});
        auto parsed =
            m_Runtime->Templates().ParseText(R"({"name": "Assets", "components": [{"type": "AssetManager",
            "fields": {"m_StageListSetup": "stages/lists/F", "m_StageListSetupAfter": "stages/lists/A",
                       "m_BossStageListSetup": "stages/lists/B"}}]})",
                                             "main.json");
        ASSERT_TRUE(parsed) << parsed.ErrorMessage();
        m_Assets = engine::Instantiate(m_Runtime->GetScene(), *parsed.Value()).GetComponent<AssetManager>();
    }
    // The instance is static and would otherwise carry over into the next test.
    void TearDown() override { AssetManager::DestroyInstance(); }

    std::string StageAt(int index) { return m_Assets->GetStageTemplate(index)->Name(); }

    keldra::testing::TempFolder m_Content;
    std::unique_ptr<engine::Runtime> m_Runtime;
    AssetManager* m_Assets = nullptr;
};

TEST_F(AssetManagerTest, LevelsMapToOrdinaryAndBossStages) {
    struct Row {
        int index;
        const char* stage;
    };
    // Every sixth index (5, 11, 17, 23) is a boss, and the others skip the bosses already passed.
    // Index 16 has two behind it, so it is ordinary stage 14, the fifth of the second list: A4.
    // Index 18 gives 18 - 3 = 15, which wraps round to F0, and the third boss at 17 wraps to B0.
    const Row rows[] = {{0, "F0"},  {4, "F4"},  {5, "B0"},  {6, "F5"},  {10, "F9"}, {11, "B1"},
                        {12, "A0"}, {16, "A4"}, {17, "B0"}, {18, "F0"}, {23, "B1"}};
    for (const Row& row : rows) EXPECT_EQ(StageAt(row.index), row.stage) << "index " << row.index;
    EXPECT_EQ(m_Assets->CalcStageIndex(12), 10);
    EXPECT_EQ(m_Assets->GetNumStageAll(), 15);
    EXPECT_EQ(AssetManager::GetInstance(), m_Assets);
}

TEST_F(AssetManagerTest, LabelsAndWorlds) {
    struct Row {
        int level;
        const char* label;
    };
    // Levels count from 1 where the indices above count from 0. Level 13 is index 12, ordinary
    // stage 10, and is labelled "Level 11" because the two bosses before it have numbers of their
    // own.
    const Row rows[] = {{1, "Level 1"}, {5, "Level 5"}, {6, "Boss 1"},
                        {7, "Level 6"}, {12, "Boss 2"}, {13, "Level 11"}};
    for (const Row& row : rows) EXPECT_EQ(m_Assets->GetStageTex(row.level), row.label);
    // Fifteen ordinary stages and three bosses fill 0 to 17, so 18 opens the next world.
    EXPECT_EQ(m_Assets->GetNowWorld(17), 0);
    EXPECT_EQ(m_Assets->GetNowWorld(18), 1);
}

TEST_F(AssetManagerTest, BadStageListNamesTheFileAndEntry) {
    // The first entry exists and the second does not, so the message has to point at position 1 of
    // the list as well as at the absent file.
    m_Content.Write("stages/lists/Bad.json", R"({"m_StageList": ["stages/F0", "stages/Missing"]})");
    auto parsed = m_Runtime->Templates().ParseText(
        R"({"name": "Assets", "components": [{"type": "AssetManager", "fields": {"m_StageListSetup": "stages/lists/Bad"}}]})",
        "main.json");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorMessage().find("content/stages/Missing.json: no such file"), std::string::npos);
    EXPECT_NE(parsed.ErrorMessage().find("content/stages/lists/Bad.json: m_StageList[1]"), std::string::npos)
        << parsed.ErrorMessage();
}

}  // namespace
}  // namespace keldra

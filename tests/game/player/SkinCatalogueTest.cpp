/*
 * Checks how SkinManager answers from the skin catalogue, prices the next skin by how many the
 * user record shows as owned, and passes chosen skins on through PlayerHooks. Tests change
 * m_Catalogue and the stored values before Start, which hands the catalogue over and then loads
 * the record. Hooks write their calls into a local list, so order and arguments can be compared at
 * once. The file tests parse a good catalogue from JSON, then patch that same text to provoke one
 * error at a time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/player/SkinListSetup.h"
#include "support/TempFolder.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra::testing {
namespace {

using ::testing::ElementsAre;

class SkinCatalogueTest : public PlayerTest {};

TEST_F(SkinCatalogueTest, CountsAndSetupsByKind) {
    Start();
    EXPECT_EQ(Skins().GetNumSkin(E_SKIN_TYPE::BALL), 5);
    EXPECT_EQ(Skins().GetNumSkin(E_SKIN_TYPE::THEME), 4);
    EXPECT_EQ(Skins().GetNumSkin(E_SKIN_TYPE::WALL), 3);
    // Values outside the enum stand for an unknown kind: it has no skins, and its setup is null.
    EXPECT_EQ(Skins().GetNumSkin(static_cast<E_SKIN_TYPE>(3)), 0);
    EXPECT_EQ(Skins().GetNumSkin(static_cast<E_SKIN_TYPE>(-1)), 0);

    EXPECT_EQ(Skins().GetSkinSetup(E_SKIN_TYPE::BALL, 2)->GetThumbnailSprite(), "thumbs/ball_2");
    EXPECT_EQ(Skins().GetSkinSetup(E_SKIN_TYPE::THEME, 3)->GetThumbnailSprite(), "thumbs/theme_3");
    EXPECT_EQ(Skins().GetSkinSetup(E_SKIN_TYPE::WALL, 0)->GetThumbnailSprite(), "thumbs/wall_0");
    EXPECT_EQ(Skins().GetSkinSetup(static_cast<E_SKIN_TYPE>(3), 0), nullptr);
    // Capture starts after the unknown-kind lookup, so the one line belongs to wall 3, just past
    // the last of three walls (0 to 2).
    engine::ScopedLogCapture log;
    EXPECT_EQ(Skins().GetSkinSetup(E_SKIN_TYPE::WALL, 3), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SkinCatalogueTest, WithoutACatalogueThereAreNoSkinsAndTheRecordKeepsOnlyTheDefaults) {
    m_Catalogue = nullptr;
    Start();
    EXPECT_EQ(Skins().GetNumSkin(E_SKIN_TYPE::BALL), 0);
    EXPECT_TRUE(Skins().GetPresentSkinPriorityIndexes().empty());
    // The default skin keeps its entry even when the catalogue counts no skins at all, so the list
    // has one state and is not empty.
    EXPECT_THAT(States(E_SKIN_TYPE::BALL), ElementsAre(2));
    EXPECT_FALSE(User().CanGetSkin(E_SKIN_TYPE::BALL));
}

TEST_F(SkinCatalogueTest, NextSkinCostsThePriceForTheNumberAlreadyOwned) {
    // The list is indexed by the number of skins already owned, so entry 0 would apply to a kind
    // with none.
    m_Catalogue->m_SkinPriceList = {0, 150, 400, 900, 2000};
    Start();
    EXPECT_EQ(Skins().CalcSkinPrice(E_SKIN_TYPE::THEME), 150) << "only the default is owned";
    User().SetSkinRelease(E_SKIN_TYPE::THEME, 2, E_SKIN_RELEASE_TYPE::RELEASE);
    // AD_LOCK does not count as owned. The themes owned are the default and number 2, which
    // selects entry 2, the 400.
    User().SetSkinRelease(E_SKIN_TYPE::THEME, 3, E_SKIN_RELEASE_TYPE::AD_LOCK);
    EXPECT_EQ(Skins().CalcSkinPrice(E_SKIN_TYPE::THEME), 400) << "two owned";
    EXPECT_EQ(Skins().CalcSkinPrice(E_SKIN_TYPE::BALL), 150) << "one price list for every kind";
    EXPECT_EQ(Skins().GetSkinPrice(4), 2000);

    engine::ScopedLogCapture log;
    // Five prices give the indexes 0 to 4. Both 5 and -1 fall outside and return a price the
    // player cannot pay, with one log line each, so a bad index does not make a skin free.
    EXPECT_EQ(Skins().GetSkinPrice(5), SkinManager::UNAFFORDABLE_PRICE);
    EXPECT_EQ(Skins().GetSkinPrice(-1), SkinManager::UNAFFORDABLE_PRICE);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SkinCatalogueTest, SetSkinReachesTheBallsTheWallsAndTheBackground) {
    std::vector<std::string> applied;
    PlayerHooks::ApplyBallSkin = [&](engine::GameObject& ball, const std::string& skin) {
        applied.push_back("ball " + ball.Name() + " " + skin);
    };
    PlayerHooks::SetWallTexture = [&](const std::string& texture) {
        applied.push_back("wall '" + texture + "'");
    };
    PlayerHooks::ApplyBackgroundMaterial = [&](engine::GameObject& background, const std::string& material) {
        applied.push_back("background " + background.Name() + " " + material);
    };
    Start();
    // Loading the record can already reach the wall hook, as the stored wall skin test shows.
    // Clearing the list leaves just the calls made below.
    applied.clear();
    auto& scene = m_Runtime.GetScene();
    // Two balls show that one SetSkin call reaches each ball handed over, in the order given.
    Skins().SetBall({scene.CreateObject("Ball0"), scene.CreateObject("Ball1")});
    Skins().SetBackground(scene.CreateObject("Background"));

    Skins().SetSkin(E_SKIN_TYPE::BALL, 4);
    // A wall passes its thumbnail path as the texture, except wall 0, which passes empty text.
    Skins().SetSkin(E_SKIN_TYPE::WALL, 2);
    Skins().SetSkin(E_SKIN_TYPE::WALL, 0);
    Skins().SetSkin(E_SKIN_TYPE::THEME, 1);
    // An unknown kind must add nothing to the list. It runs before the capture, so it has no part
    // in the log count.
    Skins().SetSkin(static_cast<E_SKIN_TYPE>(3), 0);
    engine::ScopedLogCapture log;
    Skins().SetSkin(E_SKIN_TYPE::THEME, 4);
    EXPECT_EQ(log.Lines().size(), 1u) << "an index outside the catalogue is logged and ignored";

    EXPECT_THAT(applied,
                ElementsAre("ball Ball0 skins/Ball4", "ball Ball1 skins/Ball4", "wall 'thumbs/wall_2'",
                            "wall ''", "background Background materials/Theme1"));
}

TEST_F(SkinCatalogueTest, StoredWallSkinIsAppliedWhileTheRecordLoads) {
    std::vector<std::string> textures;
    PlayerHooks::SetWallTexture = [&](const std::string& texture) { textures.push_back(texture); };
    // Hook and stored index must both be set before Start, since the skin is applied during
    // loading. The exact match also shows that loading applies it once.
    Store().SetInt(UserDataManager::SELECTED_WALL_SKIN_INDEX_KEY, 1);
    Start();
    EXPECT_THAT(textures, ElementsAre("thumbs/wall_1"));
}

TEST_F(SkinCatalogueTest, BackgroundColourGoesToTheBackgroundWhenThereIsOne) {
    std::vector<std::string> calls;
    PlayerHooks::SetRandomBackgroundColor = [&](engine::GameObject& background) {
        calls.push_back("random " + background.Name());
    };
    PlayerHooks::SetBackgroundColor = [&](engine::GameObject& background, engine::Color color) {
        // Green alone is enough to recognise the colour. std::to_string prints a float with six
        // decimals, so 0.5 becomes 0.500000.
        calls.push_back("set " + background.Name() + " " + std::to_string(color.g));
    };
    Start();
    // No background has been handed over yet, so this call must reach neither hook.
    Skins().BGcolor();
    auto& background = m_Runtime.GetScene().CreateObject("Background");
    Skins().SetBackground(background);
    Skins().BGcolor();
    Skins().BGcolor(engine::Color{0, 0.5f, 0, 1});
    // SkinManager must notice that the object is gone: of the four BGcolor calls, just the two
    // made while the background existed are expected.
    m_Runtime.GetScene().Destroy(background);
    Skins().BGcolor();
    EXPECT_THAT(calls, ElementsAre("random Background", "set Background 0.500000"));
}

TEST_F(SkinCatalogueTest, UnwiredHooksDoNothing) {
    // No hook is set in this test, and the harness resets them when a test ends, so each call
    // below meets an empty hook and must return quietly.
    Start();
    auto& scene = m_Runtime.GetScene();
    Skins().SetBall({scene.CreateObject("Ball")});
    Skins().SetBackground(scene.CreateObject("Background"));
    for (E_SKIN_TYPE kind : {E_SKIN_TYPE::BALL, E_SKIN_TYPE::WALL, E_SKIN_TYPE::THEME})
        Skins().SetSkin(kind, 1);
    Skins().BGcolor();
    Skins().BGcolor(engine::Color::Black());
    StartAtLevel(1);
    User().PrepareResult();
    EXPECT_EQ(User().GetCurrentLevelRewardCoin(), 22) << "no coin counter: nothing picked up";
}

// Two prices match the longest list, which has two skins, and present index 1 names the second
// ball. The bad-catalogue rows rely on these sizes.
constexpr const char* CATALOGUE_FILE = R"({
  "m_BallSkinList": [{"m_ThumbnailSprite": "thumbs/ball_0", "m_Template": "skins/Ball0"},
                     {"m_ThumbnailSprite": "thumbs/ball_1", "m_Template": "skins/Ball1"}],
  "m_ThemeSkinList": [{"m_ThumbnailSprite": "thumbs/theme_0", "m_Material": "materials/Theme0", "texture": "tex/t0"}],
  "m_WallSkinList": [{"m_ThumbnailSprite": "thumbs/wall_0"}, {"m_ThumbnailSprite": "thumbs/wall_1"}],
  "m_PresentSkinPriorityIndexes": [1],
  "m_SkinPriceList": [0, 500]
})";

TEST_F(SkinCatalogueTest, CatalogueReadsFromItsFile) {
    TempFolder folder;
    folder.Write("SkinListSetup.json", CATALOGUE_FILE);
    auto setup = LoadSkinListSetup(folder.Path() / "SkinListSetup.json");
    ASSERT_TRUE(setup) << setup.ErrorMessage();
    // The parsed catalogue replaces the generated one before Start, so the checks below go through
    // SkinManager as in the game.
    m_Catalogue = std::make_shared<SkinListSetup>(std::move(setup.Value()));
    Start();
    EXPECT_EQ(Skins().GetNumSkin(E_SKIN_TYPE::BALL), 2);
    // GetSkinSetup returns the type shared by all kinds. The cast holds because the kind asked for
    // decides which setup type comes back.
    EXPECT_EQ(static_cast<const SkinSetupBall*>(Skins().GetSkinSetup(E_SKIN_TYPE::BALL, 1))->GetTemplate(),
              "skins/Ball1");
    const auto* theme = static_cast<const SkinSetupTheme*>(Skins().GetSkinSetup(E_SKIN_TYPE::THEME, 0));
    EXPECT_EQ(theme->GetMaterial(), "materials/Theme0");
    EXPECT_EQ(theme->GetTexture(), "tex/t0");
    EXPECT_THAT(Skins().GetPresentSkinPriorityIndexes(), ElementsAre(1));
    // Just the default wall is owned, which selects entry 1 of the prices.
    EXPECT_EQ(Skins().CalcSkinPrice(E_SKIN_TYPE::WALL), 500);
}

TEST_F(SkinCatalogueTest, BadCatalogueNamesTheFileAndTheField) {
    struct Case {
        const char* change;  // JSON merged over the good file
        const char* error;
    };
    // Some rows break more than one rule. The first also leaves a single ball, so present index 1
    // no longer exists, yet the missing field must be reported: fields are read before the lists
    // are checked against each other.
    const Case cases[] = {
        {R"({"m_BallSkinList": [{"m_ThumbnailSprite": "a"}]})",
         "skins.json: m_BallSkinList[0]/m_Template: missing field"},
        {R"({"m_BallSkinList": [{"m_ThumbnailSprite": "a", "m_Template": 3}]})",
         "skins.json: m_BallSkinList[0]/m_Template: expected text"},
        {R"({"m_ThemeSkinList": [{"m_ThumbnailSprite": "a"}]})",
         "skins.json: m_ThemeSkinList[0]/m_Material: missing field"},
        {R"({"m_WallSkinList": [{"m_ThumbnailSprite": "a", "m_Texture": "b"}]})",
         "skins.json: m_WallSkinList[0]/m_Texture: unknown field"},
        {R"({"m_WallSkinList": "walls"})", "skins.json: m_WallSkinList: expected a list"},
        {R"({"m_WallSkinList": []})", "skins.json: m_WallSkinList: needs at least the default skin"},
        {R"({"m_PresentSkinPriorityIndexes": [1, 2]})",
         "skins.json: m_PresentSkinPriorityIndexes[1]: ball skin 2 does not exist"},
        {R"({"m_SkinPriceList": [0]})",
         "skins.json: m_SkinPriceList: has 1 prices but the longest skin list has 2"},
        {R"({"m_SkinPriceList": [0, -5]})", "skins.json: m_SkinPriceList[1]: a price cannot be negative"},
        {R"({"m_PriceList": [0, 5]})", "skins.json: m_PriceList: unknown field"},
        {R"({"m_SkinPriceList": null})", "skins.json: m_SkinPriceList: missing field"},  // null removes it
        {R"({"m_SkinPriceList": {"0": 5}})", "skins.json: m_SkinPriceList: expected a list"},
    };
    for (const Case& row : cases) {
        // Parsed afresh for each row, so one row's change does not carry over into the next.
        auto json = nlohmann::json::parse(CATALOGUE_FILE);
        // A merge patch replaces a list whole and removes a key whose value is null. With [0] as
        // the prices, one price is left against two balls, hence "has 1 prices but the longest
        // skin list has 2".
        json.merge_patch(nlohmann::json::parse(row.change));
        auto setup = ParseSkinListSetup(engine::JsonDocument(std::move(json), "skins.json").Root());
        ASSERT_FALSE(setup) << row.change;
        EXPECT_TRUE(setup.ErrorMessage().starts_with(row.error)) << setup.ErrorMessage();
    }
}

}  // namespace
}  // namespace keldra::testing

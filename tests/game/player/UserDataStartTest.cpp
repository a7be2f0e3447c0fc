/*
 * Checks what a start of the game reads from the player's stored record and writes to it: unique
 * number and test group, daily login, skin lists, level, coins and advert rules. A test puts
 * values in the store, calls Start or Restart, then compares what the managers report with what
 * the store holds. The store carries over a Restart, so a second start shows what was really saved
 * and not just held in memory. Hooks, log captures and catalogue changes must be in place before
 * the start that uses them.
 */
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "game/player/AbTestType.h"
#include "game/player/PlayerComponents.h"
#include "game/player/SettingsStoreUtil.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra::testing {
namespace {

using ::testing::ElementsAre;

class UserDataStartTest : public PlayerTest {};

TEST_F(UserDataStartTest, FirstStartOnEmptyStoreWritesTheRecordAndLogsIn) {
    int switchCalls = 0, notificationCalls = 0;
    std::vector<std::string> wallTextures;
    // Set before Start, like the log capture below, because the start itself calls the hooks and
    // logs the login.
    PlayerHooks::ApplyFeatureSwitches = [&] { ++switchCalls; };
    PlayerHooks::RegisterNotifications = [&] { ++notificationCalls; };
    PlayerHooks::SetWallTexture = [&](const std::string& texture) { wallTextures.push_back(texture); };
    engine::ScopedLogCapture log;

    Start();

    // The fallback of -1 lies outside the drawn range, so a key that was not written fails the
    // next check.
    int32_t random = Store().GetInt(UserDataManager::USER_UNIQUE_RANDOM_KEY, -1);
    EXPECT_GE(random, 0);
    EXPECT_LT(random, 2147483647);
    EXPECT_EQ(User().GetUserUniqueRandom(), random);
    EXPECT_EQ(Store().GetInt(UserDataManager::BUILD_NUM_KEY, 0), 162);
    EXPECT_TRUE(User().IsNewUser());
    // The groups A to D have the values 0 to 3, so a drawn 4242 would give 4242 % 4 = 2, which is
    // group C.
    EXPECT_EQ(static_cast<int>(User().GetAbTestType()), random % 4);
    EXPECT_TRUE(User().IsAbTestType(User().GetAbTestType()));
    EXPECT_EQ(User().GetCurrentLevel(), 1);
    EXPECT_EQ(User().GetUserCoin(), 0);
    EXPECT_THAT(States(E_SKIN_TYPE::BALL), ElementsAre(2, 0, 0, 0, 0));
    EXPECT_THAT(States(E_SKIN_TYPE::THEME), ElementsAre(2, 0, 0, 0));
    EXPECT_THAT(States(E_SKIN_TYPE::WALL), ElementsAre(2, 0, 0));
    // The lists above were filled up in memory from the catalogue; a start alone does not save
    // them.
    EXPECT_FALSE(Store().HasKey(UserDataManager::RELEASED_BALL_SKIN_LIST_KEY))
        << "written with the next change";

    EXPECT_EQ(Store().GetString(UserDataManager::LAST_LOGIN_DATE_KEY), "03/10/2026 09:30:00");
    EXPECT_EQ(User().GetLastLoginDate(), TODAY);
    EXPECT_TRUE(Store().HasKey(MissionManager::MISSION_LEVEL_CLEAR_COUNT)) << "the login reset the missions";
    EXPECT_TRUE(Store().HasKey(MissionManager::NO_RETRY_CLEAR_MISSION_IS_COMPLETED));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Login: 03/10/2026 09:30:00");

    EXPECT_EQ(switchCalls, 1);
    EXPECT_TRUE(UserDataManager::forcePresent);
    EXPECT_EQ(notificationCalls, 1);
    EXPECT_THAT(wallTextures, ElementsAre("")) << "the default wall skin is the untextured wall";
}

// Rows with build 162 take the number modulo 4: 4242 gives 2 (C), 8 gives 0 (A) and 2147483646
// gives 2 (C). Builds 150 and 163 both give OLD, so a higher stored build does not count as this
// build either.
TEST_F(UserDataStartTest, GroupFollowsTheStoredNumberOnlyForPlayersWhoStartedOnThisBuild) {
    struct Case {
        int32_t storedBuild;
        int32_t storedRandom;
        E_AB_TEST_TYPE group;
    };
    for (Case row : {Case{162, 4242, E_AB_TEST_TYPE::C}, Case{162, 8, E_AB_TEST_TYPE::A},
                     Case{162, 2147483646, E_AB_TEST_TYPE::C}, Case{150, 4243, E_AB_TEST_TYPE::OLD},
                     Case{163, 0, E_AB_TEST_TYPE::OLD}}) {
        SCOPED_TRACE(row.storedBuild);
        // Clears what the start of the previous row wrote, so that a row depends on its own two
        // keys alone.
        Store().DeleteAll();
        Store().SetInt(UserDataManager::BUILD_NUM_KEY, row.storedBuild);
        Store().SetInt(UserDataManager::USER_UNIQUE_RANDOM_KEY, row.storedRandom);
        Restart();
        EXPECT_EQ(User().GetAbTestType(), row.group);
        EXPECT_EQ(User().GetUserUniqueRandom(), row.storedRandom) << "a drawn number is kept";
        EXPECT_EQ(Store().GetInt(UserDataManager::BUILD_NUM_KEY), row.storedBuild) << "never rewritten";
    }
}

TEST_F(UserDataStartTest, GroupNamesAreTheReportedText) {
    std::vector<std::string_view> names;
    // Walking the raw values pins the order of the enumerators as well as their names: NUM is 4,
    // between D and E, and OLD is 7.
    for (int value = 0; value <= 7; ++value)
        names.push_back(AbTestTypeName(static_cast<E_AB_TEST_TYPE>(value)));
    EXPECT_THAT(names, ElementsAre("A", "B", "C", "D", "NUM", "E", "F", "OLD"));
}

TEST_F(UserDataStartTest, DebugGroupIsStoredAsTheUniqueNumber) {
    Start();
    // The first start stored build 162, so after the restart the group is worked out from the
    // stored number again. The debug choice lasts because that number was replaced by one that
    // maps to B.
    User().SetAbTestTypeDebug(E_AB_TEST_TYPE::B);
    Restart();
    EXPECT_EQ(User().GetAbTestType(), E_AB_TEST_TYPE::B);
}

TEST_F(UserDataStartTest, LoginResetsMissionsOnlyOnTheFirstStartOfALaterDay) {
    Start(At(2026, 3, 10, 8, 0));
    ClearLevel();
    ClearLevel();
    ASSERT_EQ(Missions().GetMissionStageClearCount(), 2);
    {
        engine::ScopedLogCapture log;
        // Almost 16 hours later but the same calendar day, so both the missions and the stored
        // login time stay.
        Restart(At(2026, 3, 10, 23, 59));
        EXPECT_EQ(Missions().GetMissionStageClearCount(), 2);
        EXPECT_EQ(Store().GetString(UserDataManager::LAST_LOGIN_DATE_KEY), "03/10/2026 08:00:00");
        EXPECT_TRUE(log.Lines().empty());
    }
    engine::ScopedLogCapture log;
    // Two minutes after the last start but on a new date: the reset goes by the calendar day, not
    // by the hours passed.
    Restart(At(2026, 3, 11, 0, 1));
    EXPECT_EQ(Missions().GetMissionStageClearCount(), 0);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Store().GetInt(MissionManager::MISSION_LEVEL_CLEAR_COUNT, -1), 0) << "stored at once";
    EXPECT_EQ(Store().GetString(UserDataManager::LAST_LOGIN_DATE_KEY), "03/11/2026 00:01:00");
    ClearLevel();
    User().Login(At(2026, 3, 11, 18, 0));
    EXPECT_EQ(Missions().GetMissionStageClearCount(), 1) << "a second login the same day changes nothing";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Login: 03/11/2026 00:01:00");
}

// A clock set back (or a damaged date) must neither stop the daily reset for good nor pay a
// completed mission twice on the same day.
TEST_F(UserDataStartTest, LoginDateLaterThanNowBecomesNowWithoutResettingTheMissions) {
    Start(At(2026, 3, 12, 8, 0));
    // Five clears complete the level-clear mission, so its payment is already part of the coins
    // read below.
    for (int level = 0; level < 5; ++level) ClearLevel();
    ASSERT_TRUE(Missions().IsLevelClearMissionCompleted());
    const int32_t coins = User().GetUserCoin();

    engine::ScopedLogCapture log;
    // The stored date is now two days ahead of the clock. It is lowered to the current time
    // without a reset, since a reset would let the finished mission be completed and paid again.
    Restart(At(2026, 3, 10, 9, 0));
    EXPECT_EQ(User().GetLastLoginDate(), At(2026, 3, 10, 9, 0));
    EXPECT_EQ(Store().GetString(UserDataManager::LAST_LOGIN_DATE_KEY), "03/10/2026 09:00:00");
    EXPECT_EQ(Missions().GetMissionStageClearCount(), 5);
    ClearLevel();
    EXPECT_EQ(User().GetUserCoin() - coins, User().GetCurrentLevelRewardCoin())
        << "the level pays its reward, the mission does not pay again";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(UserDataManager::LAST_LOGIN_DATE_KEY), std::string::npos);

    // 11 March is still before the 12 March stored at first, so this reset can happen only because
    // the date was lowered to 10 March.
    Restart(At(2026, 3, 11, 7, 0));
    EXPECT_EQ(Missions().GetMissionStageClearCount(), 0) << "the next calendar day resets as usual";
    EXPECT_FALSE(Missions().IsLevelClearMissionCompleted());
}

TEST_F(UserDataStartTest, DateInTheOlderUsEnglishFormReadsBack) {
    // Month first and a 12-hour clock: 9:15 PM reads back as 21:15. The start falls later on that
    // day, so the login does not overwrite the date before it is checked.
    Store().SetString(UserDataManager::LAST_LOGIN_DATE_KEY, "3/10/2026 9:15:00 PM");
    Start(At(2026, 3, 10, 22, 0));
    EXPECT_EQ(User().GetLastLoginDate(), At(2026, 3, 10, 21, 15)) << "same day: no new login";
}

TEST_F(UserDataStartTest, GrownCatalogueGivesLongerListsWithTheNewSkinsLocked) {
    m_Catalogue = MakeCatalogue(2, 1, 1);
    Start();
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 1, E_SKIN_RELEASE_TYPE::AD_LOCK);
    User().ReleaseAllSkinsDebug(E_SKIN_RELEASE_TYPE::RELEASE);
    // Set again after the bulk release, so that ball 1 ends as AD_LOCK, which shows as 1 in the
    // lists below.
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 1, E_SKIN_RELEASE_TYPE::AD_LOCK);

    m_Catalogue = MakeCatalogue(4, 3, 1);
    Restart();
    // Two balls became four, so the stored 2 1 is followed by a 0 for each new skin; the themes
    // grow from one to three in the same way.
    EXPECT_THAT(States(E_SKIN_TYPE::BALL), ElementsAre(2, 1, 0, 0));
    EXPECT_THAT(States(E_SKIN_TYPE::THEME), ElementsAre(2, 0, 0));
    EXPECT_THAT(States(E_SKIN_TYPE::WALL), ElementsAre(2));
    EXPECT_EQ(StoredList(UserDataManager::RELEASED_BALL_SKIN_LIST_KEY).Count(), 2)
        << "not written back at load";

    // Nothing was saved since, so the store still holds two ball states, one more than this
    // catalogue has skins.
    m_Catalogue = MakeCatalogue(1, 1, 1);
    Restart();
    EXPECT_THAT(States(E_SKIN_TYPE::BALL), ElementsAre(2, 1)) << "a longer list is kept as it is";
}

TEST_F(UserDataStartTest, ListOfTwoIsStoredAs344CharactersAndLoadsBack) {
    m_Catalogue = MakeCatalogue(2, 1, 1);
    Start();
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 1, E_SKIN_RELEASE_TYPE::RELEASE);
    std::string stored = Store().GetString(UserDataManager::RELEASED_BALL_SKIN_LIST_KEY);
    // In base64, 344 characters are 86 groups of 3 bytes, and the two padding signs take off 2,
    // which leaves 256 bytes.
    EXPECT_EQ(stored.size(), 344u);
    EXPECT_TRUE(stored.ends_with("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==")) << "trailing zero bytes";
    Restart();
    EXPECT_THAT(States(E_SKIN_TYPE::BALL), ElementsAre(2, 2));
}

// The stored text carries the list's capacity and change counter beside its elements. Building the
// list by other steps would therefore change the saved text even when the elements are equal.
TEST_F(UserDataStartTest, StoredListKeepsThePlatformListsHistory) {
    m_Catalogue = MakeCatalogue(2, 1, 1);
    Start();
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 1, E_SKIN_RELEASE_TYPE::RELEASE);
    // {2} (capacity 4, one Add), padded with one Add, then one element replaced.
    engine::Int32List stored = StoredList(UserDataManager::RELEASED_BALL_SKIN_LIST_KEY);
    EXPECT_EQ(stored.Capacity(), 4);
    EXPECT_EQ(stored.Version(), 3);
}

TEST_F(UserDataStartTest, LevelAndCoinsAreStoredAtOnce) {
    Start();
    User().AddLevel();
    User().AddCoin(120);
    User().AddCoin(-20);
    // Writes the store but leaves the loaded level alone: that stays at 1 + 1 = 2 until the
    // restart reads 40.
    User().SetLevelDebug(40);
    EXPECT_EQ(User().GetCurrentLevel(), 2) << "a debug level waits for the next start";
    EXPECT_EQ(Store().GetInt(UserDataManager::USER_COIN_KEY), 100);
    Restart();
    EXPECT_EQ(User().GetCurrentLevel(), 40);
    EXPECT_EQ(User().GetUserCoin(), 100);
}

// The true rows leave a remainder of 1 when divided by 6: 7 and 13 count, 6 itself does not, and
// level 1 counts as the one after zero.
TEST_F(UserDataStartTest, BossIsBeforeTheLevelAfterAMultipleOfSix) {
    for (auto [level, isBeforeBoss] : {std::pair{1, true}, std::pair{2, false}, std::pair{6, false},
                                       std::pair{7, true}, std::pair{13, true}}) {
        Store().SetInt(UserDataManager::CURRENT_STAGE_KEY, level);
        Restart();
        EXPECT_EQ(User().IsBeforeBoss(), isBeforeBoss) << level;
    }
}

TEST_F(UserDataStartTest, InterstitialIsSkippedOnceAfterAPresentAndNeverBeforeLevelFour) {
    StartAtLevel(3);
    EXPECT_FALSE(User().IsInterstitialAdEnable());
    User().AddLevel();
    EXPECT_TRUE(User().IsInterstitialAdEnable());

    Store().SetInt(UserDataManager::CURRENT_STAGE_KEY, 20);
    Restart();
    ClearLevel(/*takePresent=*/true);
    // Without a present taken there would be nothing to skip, so the test stops here instead of
    // going on.
    ASSERT_EQ(User().GetSelectedSkinIndex(E_SKIN_TYPE::BALL), 1) << "the present was taken";
    // Asking uses up the skip: the same call gives false, then true. An extra call between these
    // lines would change the result.
    EXPECT_FALSE(User().IsInterstitialAdEnable());
    EXPECT_TRUE(User().IsInterstitialAdEnable());
}

TEST_F(UserDataStartTest, ManagersRegisterOnceForScenes) {
    RegisterPlayerComponents();
    RegisterPlayerComponents();
    auto& registry = engine::ComponentRegistry::Global();
    for (const char* name : {"UserDataManager", "MissionManager", "SkinManager"}) {
        const auto* type = registry.Find(name);
        ASSERT_NE(type, nullptr) << name;
        // Finding the same entry by name and by type id shows that the second registration left
        // the two lookups in agreement.
        EXPECT_EQ(registry.FindByTypeId(type->TypeId()), type);
    }
}

}  // namespace
}  // namespace keldra::testing

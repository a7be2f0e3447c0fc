// A save damaged on disk or edited by hand must never stop the game: each key that cannot be used
// reads as its default, with one log line naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <variant>

#include "engine/platform/Base64.h"
#include "engine/platform/BinaryList.h"
#include "game/player/SettingsStoreUtil.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra::testing {
namespace {

using ::testing::ElementsAre;

// The stored text of {2, 0} with its _size field claiming more elements than the array holds.
std::string ListWithWrongSize() {
    // A real stream is built first and then altered in one place, so the size check is what has to
    // reject it.
    auto bytes = engine::SerializeInt32List(engine::Int32List{2, 0});
    // The member values start with the reference to the element array (record 09, object id 2).
    const uint8_t reference[] = {0x09, 0x02, 0x00, 0x00, 0x00};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(reference), std::end(reference));
    // The reference takes five bytes, at[0] to at[4], so at[5] is the lowest byte of _size. It
    // held 2 and now claims 100, while the array still has two elements.
    at[5] = 100;  // _size, little-endian
    return engine::EncodeBase64(bytes);
}

// A well-formed stream of another class: a list of 64-bit numbers.
std::string ForeignStream() {
    // Starting from a valid list keeps the stream readable in form, so it must be refused for its
    // element type and not for broken bytes.
    auto bytes = engine::SerializeInt32List(engine::Int32List{2});
    std::string_view int32 = "System.Int32";
    auto at = std::search(bytes.begin(), bytes.end(), int32.begin(), int32.end());
    // In "System.Int32" the characters 10 and 11 are the 3 and the 2, so the name becomes
    // "System.Int64". The length stays the same, and no other byte of the stream has to move.
    at[10] = '6';
    at[11] = '4';
    return engine::EncodeBase64(bytes);
}

// One row of the damage table: a label for the failure trace, the key, the bad value and the check
// for its default. The check takes the harness as an argument because it runs after Start, on
// managers that do not exist when the table is built.
struct DamagedValue {
    const char* name;
    std::string_view key;
    // The type of the literal picks how it is stored: "12" goes in as text and 12 as an integer,
    // which is how a row gives a key the wrong type.
    StoredValue stored;
    std::function<void(PlayerHarness&)> expectDefault;
};

void ExpectBallListIsDefault(PlayerHarness& test) {
    // The harness catalogue has five balls. The default list is the first skin with state 2, then
    // a 0 for each of the other four.
    EXPECT_THAT(test.States(E_SKIN_TYPE::BALL), ElementsAre(2, 0, 0, 0, 0));
}

// The damage comes in three forms: the wrong type, a number out of range and a list or date that
// cannot be decoded. Range rows sit just past the limit where there is one, such as ball 5 of a
// catalogue numbered 0 to 4, or a present progress of 100, which already counts as full. The date
// 02/30/2026 has the right form but is not a day in the calendar.
const DamagedValue DAMAGED_VALUES[] = {
    {"UniqueRandomAsText", UserDataManager::USER_UNIQUE_RANDOM_KEY, "12",
     [](PlayerHarness& test) {
         // The replacement is drawn at random, so the test checks its range and not an exact
         // number.
         EXPECT_GE(test.User().GetUserUniqueRandom(), 0);
         // The new number must also be written back, or each launch would draw another one. The
         // fallback of -1 cannot match, as the number is at least 0.
         EXPECT_EQ(test.Store().GetInt(UserDataManager::USER_UNIQUE_RANDOM_KEY, -1),
                   test.User().GetUserUniqueRandom());
     }},
    {"UniqueRandomNegative", UserDataManager::USER_UNIQUE_RANDOM_KEY, -7,
     [](PlayerHarness& test) {
         EXPECT_GE(test.User().GetUserUniqueRandom(), 0);
         // The test group is checked as well, to show that the stored -7 does not lead to a group
         // past the last of four.
         EXPECT_LT(static_cast<int>(test.User().GetAbTestType()), 4);
     }},
    {"BuildNumAsText", UserDataManager::BUILD_NUM_KEY, "162",
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetAbTestType(), E_AB_TEST_TYPE::OLD); }},
    {"LevelAsText", UserDataManager::CURRENT_STAGE_KEY, "12",
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetCurrentLevel(), 1); }},
    {"LevelZero", UserDataManager::CURRENT_STAGE_KEY, 0,
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetCurrentLevel(), 1); }},
    {"CoinsAsText", UserDataManager::USER_COIN_KEY, "500",
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetUserCoin(), 0); }},
    {"CoinsNegative", UserDataManager::USER_COIN_KEY, -40,
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetUserCoin(), 0); }},
    {"BallSelectionAsText", UserDataManager::SELECTED_BALL_SKIN_INDEX_KEY, "2",
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetSelectedSkinIndex(E_SKIN_TYPE::BALL), 0); }},
    {"BallSelectionBeyondCatalogue", UserDataManager::SELECTED_BALL_SKIN_INDEX_KEY, 5,
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetSelectedSkinIndex(E_SKIN_TYPE::BALL), 0); }},
    {"ThemeSelectionNegative", UserDataManager::SELECTED_THEME_SKIN_INDEX_KEY, -1,
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetSelectedSkinIndex(E_SKIN_TYPE::THEME), 0); }},
    {"WallSelectionAsText", UserDataManager::SELECTED_WALL_SKIN_INDEX_KEY, "1",
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetSelectedSkinIndex(E_SKIN_TYPE::WALL), 0); }},
    {"BallListBadBase64", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY, "AAEAAAD/////AQ=!",
     ExpectBallListIsDefault},
    {"BallListNotAStream", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY,
     "SGVsbG8gd29ybGQ=", ExpectBallListIsDefault},
    {"BallListForeignStream", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY, ForeignStream(),
     ExpectBallListIsDefault},
    {"BallListWrongSize", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY, ListWithWrongSize(),
     ExpectBallListIsDefault},
    {"BallListEmptyText", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY, "", ExpectBallListIsDefault},
    {"BallListWithoutElements", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY,
     engine::EncodeInt32List(engine::Int32List{}), ExpectBallListIsDefault},
    {"BallListWithUnknownState", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY,
     engine::EncodeInt32List(engine::Int32List{2, 2, 7}), ExpectBallListIsDefault},
    {"BallListAsInteger", UserDataManager::RELEASED_BALL_SKIN_LIST_KEY, 3, ExpectBallListIsDefault},
    {"ThemeListBadBase64", UserDataManager::RELEASED_THEME_SKIN_LIST_KEY, "####",
     [](PlayerHarness& test) { EXPECT_THAT(test.States(E_SKIN_TYPE::THEME), ElementsAre(2, 0, 0, 0)); }},
    {"WallListNotAStream", UserDataManager::RELEASED_WALL_SKIN_LIST_KEY, "AAAA",
     [](PlayerHarness& test) { EXPECT_THAT(test.States(E_SKIN_TYPE::WALL), ElementsAre(2, 0, 0)); }},
    {"PresentProgressAsText", UserDataManager::RESULT_PRESENT_PROGRESS_KEY, "40",
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetResultPresentProgress(), 0); }},
    {"PresentProgressFull", UserDataManager::RESULT_PRESENT_PROGRESS_KEY, 100,
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetResultPresentProgress(), 0); }},
    {"PresentProgressNegative", UserDataManager::RESULT_PRESENT_PROGRESS_KEY, -3,
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetResultPresentProgress(), 0); }},
    {"LoginDateUnparsable", UserDataManager::LAST_LOGIN_DATE_KEY, "yesterday",
     [](PlayerHarness& test) {
         // TODAY is 10 March 2026, 9:30, which the store holds as month/day/year with a 24-hour
         // time.
         EXPECT_EQ(test.Store().GetString(UserDataManager::LAST_LOGIN_DATE_KEY), "03/10/2026 09:30:00")
             << "the minimum date is earlier than today, so the login is recorded";
     }},
    {"LoginDateOutOfRange", UserDataManager::LAST_LOGIN_DATE_KEY, "02/30/2026 10:00:00",
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetLastLoginDate(), PlayerHarness::TODAY); }},
    {"LoginDateAsInteger", UserDataManager::LAST_LOGIN_DATE_KEY, 20260310,
     [](PlayerHarness& test) { EXPECT_EQ(test.User().GetLastLoginDate(), PlayerHarness::TODAY); }},
    {"LoginDateInTheFuture", UserDataManager::LAST_LOGIN_DATE_KEY, "03/12/2026 07:00:00",
     [](PlayerHarness& test) {
         // The stored day is two days ahead of the login. If it were kept, logins before 12 March
         // would not be later than it and would not count as a new day.
         EXPECT_EQ(test.User().GetLastLoginDate(), PlayerHarness::TODAY);
         // The stored text has to change too, or the next launch would read the future date again.
         EXPECT_EQ(test.Store().GetString(UserDataManager::LAST_LOGIN_DATE_KEY), "03/10/2026 09:30:00");
     }},
    {"MissionCountAsText", MissionManager::MISSION_PRESS_GOAL_COUNT, "3",
     [](PlayerHarness& test) { EXPECT_EQ(test.Missions().GetMissionPressGoalCount(), 0); }},
    {"MissionCountNegative", MissionManager::MISSION_LEVEL_CLEAR_COUNT, -2,
     [](PlayerHarness& test) { EXPECT_EQ(test.Missions().GetMissionStageClearCount(), 0); }},
    {"MissionFlagAsText", MissionManager::LEVEL_CLEAR_MISSION_IS_COMPLETED, "1",
     [](PlayerHarness& test) { EXPECT_FALSE(test.Missions().IsLevelClearMissionCompleted()); }},
    {"MissionFlagNegative", MissionManager::PRESS_GOAL_MISSION_IS_COMPLETED, -1,
     [](PlayerHarness& test) { EXPECT_FALSE(test.Missions().IsPressGoalMissionCompleted()); }},
    {"MissionFlagAboveOne", MissionManager::NO_RETRY_CLEAR_MISSION_IS_COMPLETED, 2,
     [](PlayerHarness& test) { EXPECT_FALSE(test.Missions().IsNoRetryClearMissionCompleted()); }},
};

// Every row: the damaged key alone, the record starts, the key reads as its default, and exactly
// one warning names it. The login uses the same day as a stored date so that missions are not
// reset, except where the date itself is damaged.
TEST(StoredDamage, EachKeyFallsBackToItsDefaultWithOneLogLine) {
    // A plain loop with its own harness takes the place of a fixture, because each row needs a new
    // store and a new launch.
    for (const DamagedValue& row : DAMAGED_VALUES) {
        SCOPED_TRACE(row.name);
        // The managers are reached through static instances. This harness destroys them at the end
        // of the row, before the next one starts its own.
        PlayerHarness test;
        if (row.key != UserDataManager::LAST_LOGIN_DATE_KEY)
            test.Store().SetString(UserDataManager::LAST_LOGIN_DATE_KEY, PlayerHarness::TODAY.ToString());
        StoreValue(test.Store(), row.key, row.stored);
        // Starts after the values are stored and before Start, so warnings from both the loading
        // and the login are counted.
        engine::ScopedLogCapture log;
        test.Start();
        row.expectDefault(test);
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines()) {
            // INFO lines do not count as a report of damage, so they are left out of the total.
            if (line.level != engine::LogLevel::INFO) warnings.push_back(line.text);
        }
        // Every row is checked even when one fails.
        EXPECT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        // EXPECT_EQ does not end the test, so the element is read only when there is exactly one.
        if (warnings.size() == 1) {
            EXPECT_NE(warnings[0].find(row.key), std::string::npos) << warnings[0];
        }
    }
}

// Works on a bare store without managers, so nothing but the list helper decides the result.
TEST(StoredDamage, ListUtilityFallsBackOnlyWhenAValueIsStored) {
    auto store = engine::SettingsStore::InMemory();
    EXPECT_EQ(SettingsStoreUtil::LoadList(*store, "LIST", engine::Int32List{5}), (engine::Int32List{5}));
    // The load above returned {5} for the same key. An empty result here shows that a default is
    // handed back without being stored.
    EXPECT_EQ(SettingsStoreUtil::LoadList(*store, "LIST"), engine::Int32List{})
        << "no default: an empty list";
    SettingsStoreUtil::SaveList(*store, "LIST", engine::Int32List{1, 2, 3});
    // Once a list is stored the default {5} is ignored, and the values come back in the order they
    // were saved.
    EXPECT_EQ(SettingsStoreUtil::LoadList(*store, "LIST", engine::Int32List{5}),
              (engine::Int32List{1, 2, 3}));
}

}  // namespace
}  // namespace keldra::testing

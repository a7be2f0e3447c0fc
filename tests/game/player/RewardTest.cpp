/*
 * Checks what finishing a level gives the player: coins, progress of the present gauge, the skin
 * that a full gauge offers, and the ownership states that follow. A level runs through
 * PrepareResult, which works out the reward, then AddLevel, then ConfirmGetPresent if the present
 * is taken, and ApplyResult, which pays and stores. State is loaded at launch, so level and gauge
 * are written to the store before StartAtLevel or Restart. Gauge gains draw on the shared random
 * generator, which the tests that loop over seeds seed again after each launch.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/Definition.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra::testing {
namespace {

using ::testing::ElementsAre;

class RewardTest : public PlayerTest {
protected:
    // Levels that end a present cycle: 17 and 12 ordinary levels in turn, boss levels not counted.
    static bool IsCycleEnd(int level) {
        // Level / 6 is the number of boss levels up to and including this one. Level 20 gives 20 -
        // 3 = 17 and level 34 gives 34 - 5 = 29, the first two cycle ends.
        int ordinary = level - level / 6;
        // Taking 1 off before the modulo and adding it afterwards keeps the result in 1 to 29, so
        // a full round does not become 0: level 69 has 58 ordinary levels, and 57 % 29 + 1 = 29.
        int round = (ordinary - 1) % 29 + 1;
        return round == 17 || round == 29;
    }
};

TEST_F(RewardTest, RewardFollowsTheLevelAndThePickedUpCoins) {
    int32_t pickedUp = 0;
    // Returns the coins and zeroes the counter in one step, so the test can see that they were
    // taken. The harness resets the hook in its destructor.
    PlayerHooks::TakeCollectedCoins = [&pickedUp] { return std::exchange(pickedUp, 0); };
    struct Case {
        int32_t level;
        int32_t coins;
        int32_t reward;
    };
    // Boss levels (multiples of 6) pay 100 more; the base wraps from 24 back to 15 (level 11).
    for (Case row : {Case{1, 0, 22}, Case{2, 0, 18}, Case{3, 0, 23}, Case{4, 0, 18}, Case{5, 0, 23},
                     Case{6, 0, 119}, Case{7, 0, 24}, Case{8, 0, 19}, Case{9, 0, 24}, Case{10, 0, 20},
                     Case{11, 0, 15}, Case{12, 0, 120}, Case{1, 3, 52}, Case{6, 2, 139}}) {
        SCOPED_TRACE(::testing::Message() << "level " << row.level << ", coins " << row.coins);
        Store().SetInt(UserDataManager::CURRENT_STAGE_KEY, row.level);
        Restart();
        // Set after Restart, so it is PrepareResult that takes them. Each coin adds 10: with 3
        // coins level 1 goes from 22 to 52.
        pickedUp = row.coins;
        User().PrepareResult();
        EXPECT_EQ(User().GetCurrentLevelRewardCoin(), row.reward);
        EXPECT_EQ(pickedUp, 0) << "the picked-up coins are taken";
    }
}

TEST_F(RewardTest, AppliedResultPaysTheMultipliedRewardAndStoresTheGauge) {
    StartAtLevel(2);
    User().AddCoin(5);
    User().PrepareResult();
    int32_t gain = User().GetCurrentLevelRewardProgress();
    User().AddLevel();
    User().MultiplyRewardCoin(Definition::RESULT_COIN_MULTIPLY_RATE);
    User().ApplyResult();
    // Level 2 pays 18, multiplied to 180; the 5 coins owned before are not multiplied.
    EXPECT_EQ(User().GetUserCoin(), 5 + 180);
    EXPECT_EQ(Store().GetInt(UserDataManager::USER_COIN_KEY), 185);
    // Level 2 is no cycle end and the gauge started empty, so the stored value is the gain itself.
    EXPECT_EQ(Store().GetInt(UserDataManager::RESULT_PRESENT_PROGRESS_KEY, -1), gain);
    EXPECT_EQ(StoredList(UserDataManager::RELEASED_BALL_SKIN_LIST_KEY).Count(), 5);
}

TEST_F(RewardTest, GaugeFillsAtTheCycleEndsAndNeverPassesFull) {
    // Written out by hand to check IsCycleEnd itself. Both 89 and 90 are in the set because 90 is
    // a boss level and leaves the count of ordinary levels at 75.
    const std::set<int> cycleEnds = {20, 34, 55, 69, 89, 90, 104, 124};
    for (int level = 1; level <= 130; ++level)
        EXPECT_EQ(IsCycleEnd(level), cycleEnds.contains(level)) << level;

    int earlyFills = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Store().DeleteAll();
        Restart();
        // Seeded after the launch, so that anything drawn during Restart cannot shift the sequence
        // the levels see.
        engine::SharedRandom().Seed(seed);
        std::set<int> fills;
        bool filledBefore = false;
        for (int level = 1; level <= 130; ++level) {
            User().PrepareResult();
            int32_t gain = User().GetCurrentLevelRewardProgress();
            ASSERT_GE(gain, 0);
            ASSERT_LE(User().GetResultPresentProgress() + gain, 100);
            if (User().IsGetPresent()) fills.insert(level);
            if (IsCycleEnd(level) && filledBefore) {
                // Won one level early, the cycle end fills a whole gauge again.
                EXPECT_EQ(User().GetResultPresentProgress(), 0) << level;
                EXPECT_EQ(gain, 100) << level;
            }
            // Remembers a fill on the level just before. A fill at a cycle end does not count as
            // early, so level 90 following 89 does not enter the branch above on that account.
            filledBefore = User().IsGetPresent() && !IsCycleEnd(level);
            earlyFills += filledBefore ? 1 : 0;
            User().AddLevel();
            User().ApplyResult();
        }
        // Extra early fills are allowed, missing cycle ends are not. std::includes needs both
        // ranges sorted, which std::set provides.
        EXPECT_TRUE(std::includes(fills.begin(), fills.end(), cycleEnds.begin(), cycleEnds.end()));
        if (seed == 1) {
            EXPECT_EQ(fills, cycleEnds);
        }
    }
    // Without a single early fill the branch for a whole new gauge would never have run, and its
    // checks would pass unnoticed.
    EXPECT_GT(earlyFills, 0) << "high draws sometimes fill the gauge a level early";
}

TEST_F(RewardTest, CycleEndFillsExactlyWhateverWasStored) {
    for (int32_t stored : {0, 37, 99}) {
        Store().SetInt(UserDataManager::RESULT_PRESENT_PROGRESS_KEY, stored);
        Store().SetInt(UserDataManager::CURRENT_STAGE_KEY, 89);
        Restart();
        User().PrepareResult();
        // A gauge stored at 0, 37 or 99 gains 100, 63 or 1, so the random points have no say at a
        // cycle end.
        EXPECT_EQ(User().GetCurrentLevelRewardProgress(), 100 - stored);
        EXPECT_TRUE(User().IsGetPresent());
        User().AddLevel();
        User().ApplyResult();
        EXPECT_EQ(Store().GetInt(UserDataManager::RESULT_PRESENT_PROGRESS_KEY, -1), 0);
        User().PrepareResult();
        EXPECT_EQ(User().GetCurrentLevelRewardProgress(), 100) << "level 90 ends the same cycle count";
    }
}

// The player skipped a cycle end with the gauge nearly full: the small rest is carried into a
// long cycle whose even share is 0, and only the extra random points move the gauge.
TEST_F(RewardTest, SkippedCycleEndCannotCarryTheGaugePastFull) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // Level 21 opens the cycle of 12 ordinary levels that ends at 34, with the boss levels 24
        // and 30 in between. The 2 points still missing, divided by 12, give an even share of 0.
        Store().SetInt(UserDataManager::RESULT_PRESENT_PROGRESS_KEY, 98);
        Store().SetInt(UserDataManager::CURRENT_STAGE_KEY, 21);
        Restart();
        engine::SharedRandom().Seed(seed);
        for (int level = 21; level <= 34; ++level) {
            User().PrepareResult();
            ASSERT_LE(User().GetResultPresentProgress() + User().GetCurrentLevelRewardProgress(), 100)
                << level;
            if (level == 34) {
                EXPECT_TRUE(User().IsGetPresent()) << "the cycle end still fills the gauge";
            }
            User().AddLevel();
            User().ApplyResult();
            // Strictly below 100, because applying a full gauge stores it as 0 again.
            ASSERT_LT(Store().GetInt(UserDataManager::RESULT_PRESENT_PROGRESS_KEY), 100);
        }
    }
}

TEST_F(RewardTest, PresentWithEveryBallSkinOwnedIsPaidAsCoins) {
    // Replaced before StartAtLevel, which hands the catalogue to the SkinManager.
    m_Catalogue = MakeCatalogue(3, 1, 1);
    StartAtLevel(20);
    // Skin 0 is owned from the start, so with these two calls no ball skin is left in the
    // NOT_RELEASE state. An ad-locked skin is not offered as a present again, which leaves the
    // gauge without a candidate.
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 1, E_SKIN_RELEASE_TYPE::RELEASE);
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 2, E_SKIN_RELEASE_TYPE::AD_LOCK);
    User().PrepareResult();
    ASSERT_TRUE(User().IsGetPresent());
    // The index -1 means that there is no skin to offer. Confirming turns it into -2, and
    // ApplyResult then pays 300 in place of the skin on top of the level's own 22, leaving the
    // skin states as they were.
    EXPECT_EQ(User().GetCurrentLevelReleaseSkinIndex(), -1);
    User().AddLevel();
    User().ConfirmGetPresent();
    EXPECT_EQ(User().GetCurrentLevelReleaseSkinIndex(), -2);
    User().ApplyResult();
    EXPECT_EQ(User().GetUserCoin(), 22 + 300);
    EXPECT_THAT(States(E_SKIN_TYPE::BALL), ElementsAre(2, 2, 1));
    EXPECT_TRUE(User().IsInterstitialAdEnable()) << "coins are no reason to skip the advert";
}

TEST_F(RewardTest, RefusedPresentStaysAdLockedAndIsNoLongerACandidate) {
    m_Catalogue = MakeCatalogue(5, 1, 1, /*presentOrder=*/{3, 1});
    StartAtLevel(20);
    User().PrepareResult();
    EXPECT_EQ(User().GetCurrentLevelReleaseSkinIndex(), 3);
    User().AddLevel();
    // Applying without ConfirmGetPresent is the refusal: skin 3 goes from 0 to 1, the stored value
    // of AD_LOCK.
    User().ApplyResult();
    EXPECT_THAT(StoredList(UserDataManager::RELEASED_BALL_SKIN_LIST_KEY).Values(),
                ElementsAre(2, 0, 0, 1, 0));
    EXPECT_THAT(User().GetNotReleaseSkins(), ElementsAre(1, 2, 3, 4)) << "the treasure box may still give it";

    Restart();
    User().PrepareResult();
    EXPECT_EQ(User().GetCurrentLevelReleaseSkinIndex(), 1) << "next in the present order";
    // Level 21 does not fill the gauge, yet PrepareResult has already chosen the candidate, so an
    // index alone does not mean that a present was won.
    EXPECT_FALSE(User().IsGetPresent());
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 1, E_SKIN_RELEASE_TYPE::RELEASE);
    User().PrepareResult();
    EXPECT_EQ(User().GetCurrentLevelReleaseSkinIndex(), 2) << "order used up: the lowest locked skin";
}

TEST_F(RewardTest, TakenPresentIsOwnedSelectedAndWornByTheBalls) {
    std::vector<std::string> worn;
    PlayerHooks::ApplyBallSkin = [&worn](engine::GameObject& ball, const std::string& skin) {
        worn.push_back(ball.Name() + ":" + skin);
    };
    StartAtLevel(34);
    auto& scene = m_Runtime.GetScene();
    auto& gone = scene.CreateObject("Gone");
    Skins().SetBall({scene.CreateObject("First"), gone, scene.CreateObject("Second")});
    // Destroyed after SetBall, so the manager is left with a dead entry between two live ones. It
    // has to be skipped without keeping Second from being dressed.
    scene.Destroy(gone);

    User().PrepareResult();
    ASSERT_TRUE(User().IsGetPresent());
    User().AddLevel();
    User().ConfirmGetPresent();
    User().ApplyResult();
    // This catalogue has no present order, so the lowest locked skin, 1, is given.
    EXPECT_THAT(worn, ElementsAre("First:skins/Ball1", "Second:skins/Ball1"));
    EXPECT_EQ(Store().GetInt(UserDataManager::SELECTED_BALL_SKIN_INDEX_KEY), 1);
    Restart();
    EXPECT_EQ(User().GetSkinReleaseType(E_SKIN_TYPE::BALL, 1), E_SKIN_RELEASE_TYPE::RELEASE);
    EXPECT_EQ(User().GetSelectedSkinIndex(E_SKIN_TYPE::BALL), 1);
}

TEST_F(RewardTest, SkinCanBeBoughtOnlyWhileOneIsLeftAndTheBalanceCoversTheNextPrice) {
    m_Catalogue = MakeCatalogue(2, 3, 1);  // prices 0, 100, 200, 300
    struct Case {
        std::vector<E_SKIN_RELEASE_TYPE> themeStates;
        int32_t coins;
        bool canGet;
    };
    using enum E_SKIN_RELEASE_TYPE;
    // The next price is picked by the number of theme skins owned: one owned asks for 100, two ask
    // for 200, so 199 is too little. An ad-locked skin is not owned, so it neither raises the
    // price nor blocks buying. With all three owned, no balance is enough.
    for (const Case& row :
         {Case{{RELEASE, NOT_RELEASE, NOT_RELEASE}, 99, false},
          Case{{RELEASE, NOT_RELEASE, NOT_RELEASE}, 100, true},
          Case{{RELEASE, AD_LOCK, NOT_RELEASE}, 100, true}, Case{{RELEASE, RELEASE, NOT_RELEASE}, 199, false},
          Case{{RELEASE, RELEASE, RELEASE}, 1'000'000, false}}) {
        SCOPED_TRACE(row.coins);
        // Empties the balance too, so that AddCoin below leaves exactly the coins of the row.
        Store().DeleteAll();
        Restart();
        for (int i = 0; i < 3; ++i) User().SetSkinRelease(E_SKIN_TYPE::THEME, i, row.themeStates[i]);
        User().AddCoin(row.coins);
        EXPECT_EQ(User().CanGetSkin(E_SKIN_TYPE::THEME), row.canGet);
    }
    EXPECT_FALSE(User().CanGetSkin(static_cast<E_SKIN_TYPE>(3)));
}

TEST_F(RewardTest, OwnershipQueriesSortTheStatesApart) {
    Start();
    using enum E_SKIN_RELEASE_TYPE;
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 2, AD_LOCK);
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 4, RELEASE);
    EXPECT_THAT(User().GetReleasedSkinIndices(E_SKIN_TYPE::BALL), ElementsAre(0, 4));
    EXPECT_EQ(User().CalcNumHaveSkins(E_SKIN_TYPE::BALL), 2);
    // This query returns only skins in the NOT_RELEASE state, while GetNotReleaseSkins returns
    // those not owned, so the ad-locked skin 2 shows up only in the latter.
    EXPECT_THAT(User().ChooseNotReleaseSkinIndexes(E_SKIN_TYPE::BALL), ElementsAre(1, 3));
    EXPECT_THAT(User().GetNotReleaseSkins(), ElementsAre(1, 2, 3));
    EXPECT_TRUE(User().HasNotRelease(E_SKIN_TYPE::BALL));
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 1, AD_LOCK);
    User().SetSkinRelease(E_SKIN_TYPE::BALL, 3, AD_LOCK);
    EXPECT_FALSE(User().HasNotRelease(E_SKIN_TYPE::BALL)) << "won presents are not locked skins";

    const auto notAKind = static_cast<E_SKIN_TYPE>(9);
    EXPECT_EQ(User().GetSelectedSkinIndex(notAKind), 0);
    EXPECT_EQ(User().GetSkinReleaseType(notAKind, 0), NOT_RELEASE);
    EXPECT_TRUE(User().GetReleasedSkinIndices(notAKind).empty());
    EXPECT_FALSE(User().HasNotRelease(notAKind));
    // These two calls have no result to compare; with an unknown kind they simply have to return.
    User().SetSkinRelease(notAKind, 0, RELEASE);
    User().SetSelectedSkinIndex(notAKind, 1);

    // Capturing starts only now, so the calls with an unknown kind are not counted. The catalogue
    // has three wall skins, which puts index 3 just past the end.
    engine::ScopedLogCapture log;
    EXPECT_EQ(User().GetSkinReleaseType(E_SKIN_TYPE::WALL, 3), NOT_RELEASE);
    User().SetSkinRelease(E_SKIN_TYPE::WALL, -1, RELEASE);
    EXPECT_EQ(log.Lines().size(), 2u) << "a caller's bad index is logged, never read";
    EXPECT_THAT(States(E_SKIN_TYPE::WALL), ElementsAre(2, 0, 0));
}

TEST_F(RewardTest, DebugReleaseSetsAndStoresEveryList) {
    Start();
    User().ReleaseAllSkinsDebug(E_SKIN_RELEASE_TYPE::AD_LOCK);
    for (auto key :
         {UserDataManager::RELEASED_BALL_SKIN_LIST_KEY, UserDataManager::RELEASED_WALL_SKIN_LIST_KEY,
          UserDataManager::RELEASED_THEME_SKIN_LIST_KEY}) {
        auto stored = StoredList(key);
        // AD_LOCK is stored as 1, and the first skin, owned by default, is overwritten as well.
        EXPECT_TRUE(std::ranges::all_of(stored.Values(), [](int32_t state) { return state == 1; })) << key;
    }
    // The check above would also hold for an empty list; the count shows that all 4 theme skins
    // were stored.
    EXPECT_EQ(StoredList(UserDataManager::RELEASED_THEME_SKIN_LIST_KEY).Count(), 4);
}

}  // namespace
}  // namespace keldra::testing

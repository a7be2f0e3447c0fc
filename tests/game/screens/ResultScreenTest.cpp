/*
 * Runs the result screen with the player's managers and the coin field and checks its buttons,
 * gauges, missions and payments; a second fixture tests the multiplier button by itself. Launch
 * starts the game at a level and creates the screens, Clear plays the level and shows the result,
 * and frames then carry the screen through its clips. Coins shown on the counter are not yet the
 * player's: the balance changes when the finish event calls ApplyResult. Screens, callbacks and
 * some settings are static, so one harness must be gone before the next is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/GameFrame.h"
#include "game/player/MissionManager.h"
#include "game/screens/CoinMultiplyButton.h"
#include "game/screens/UiGetCoinEffectField.h"
#include "game/screens/UiManager.h"
#include "game/screens/UiMissionProgress.h"
#include "game/screens/UiResult.h"
#include "game/screens/UiResultMission.h"
#include "game/screens/UiSystem.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra {
namespace {

using engine::GameObject;

constexpr double FRAME = 1.0 / 60.0;

// The shipped result screen and coin flight field under a canvas, with the player's managers,
// driven the way the state machine and the entry object drive them. Each cleared level is
// booked when the screen finishes, as OnFinishResult does.
class ResultHarness : public testing::PlayerHarness {
public:
    ResultHarness() {
        // The component types must be known before the scene text below is parsed, since it names
        // them.
        RegisterGameComponents();
        auto frame = AddGameFrame(m_Runtime, GameFrameSetup{});
        EXPECT_TRUE(frame) << frame.ErrorMessage();
        // A minimal scene: UiManager creates the two screens under the canvas from the class names
        // and templates listed here.
        auto scene = m_Runtime.Templates().ParseText(R"({"objects": [
            {"name": "Camera", "position": [0, 0, -10], "components": [
                {"type": "Camera", "fields": {"m_Orthographic": true, "m_OrthographicSize": 8}}]},
            {"name": "Canvas", "components": [
                {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}},
                {"type": "Canvas"}]},
            {"name": "Managers", "components": [
                {"type": "UiManager", "fields": {"m_CanvasTransform": "Canvas", "m_CanvasRectTransform": "Canvas",
                    "m_UiCamera": "Camera", "m_UiObjectSetupList": [
                        {"m_ClassName": "UiResult", "m_UiObjectTemplate": "prefabs/screens/UiResult"},
                        {"m_ClassName": "UiGetCoinEffectField",
                         "m_UiObjectTemplate": "prefabs/screens/UiGetCoinEffectField"}]}}]}]})",
                                                     "ResultScreenTest.json");
        EXPECT_TRUE(scene) << scene.ErrorMessage();
        if (scene) engine::InstantiateAll(m_Runtime.GetScene(), *scene.Value());
        // The switch is static, so its old value is kept for the destructor to put back.
        m_OverPlayersTextIs = UiResult::overPlayersTextIs;
        UiResult::overPlayersTextIs = true;
    }
    // Undoes what would reach into the next harness: the static scores and switch, the two
    // callbacks and the two singletons. The singletons are taken down before the scene that holds
    // their objects.
    ~ResultHarness() override {
        UiResult::overPlayersTextIs = m_OverPlayersTextIs;
        UiResult::thisScore = 0;
        UiResult::totalScore = 0;
        UiResultCallbacks::scoreUp = nullptr;
        UiResultCallbacks::scoreFin = nullptr;
        UiManager::DestroyInstance();
        UiSystem::DestroyInstance();
        m_Runtime.GetScene().DestroyAll();
    }

    // A launch at `level` with `progress` in the present gauge, the screens created.
    void Launch(int32_t level, int32_t progress = 0) {
        // Stored before the start, because the start is what loads the gauge's progress.
        Store().SetInt(UserDataManager::RESULT_PRESENT_PROGRESS_KEY, progress);
        StartAtLevel(level);
        // UiSystem is set up first, then UiManager creates the screens, and the transition opens
        // the coin field so that it is ready before a result screen sends coins to it.
        m_Runtime.GetScene().Find("Managers")->AddComponent<UiSystem>().UiInitialize();
        UiManager::GetInstance()->UiInitialize();
        Ui().ExecuteTransition(UiSystem::Types<UiGetCoinEffectField>(), {});
        // Stands in for the state machine at the end of the screen: it counts the finish and books
        // the level's coins and present. A second finish event would show in the count.
        Result().m_OnFinishResult.Add([this] {
            ++m_Finishes;
            User().ApplyResult();
        });
    }
    // The level is cleared: the reward is prepared, the balance handed over, the screen shown and
    // the level counter advanced, in the state machine's order.
    void Clear(bool isRestart = false, int goals = 1) {
        // Both managers are prepared before the goals are pressed, so that the goals count for
        // this level.
        User().PrepareStartLevel();
        Missions().PrepareStartLevel(isRestart);
        for (int i = 0; i < goals; ++i) Missions().PressGoal();
        User().PrepareResult();
        // Read after the reward is prepared but before it is booked. The screen's counter starts
        // from this balance and the tests add the flown coins to it.
        m_BalanceBefore = User().GetUserCoin();
        Result().SetUserCoin(m_BalanceBefore);
        Ui().ExecuteTransition(UiSystem::Types<UiResult>(), {});
        User().AddLevel();
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The runtime advances time and clips first; the screens then react to that state in
            // the same frame.
            m_Runtime.Frame(FRAME);
            Ui().UiUpdate();
        }
    }
    void Run(double seconds) { Frame(static_cast<int>(seconds / FRAME + 0.5)); }
    // Until the bottom buttons have come up (clear clip, start clip, gauges, separation).
    void RunToButtons() {
        // The limit of 600 frames, ten seconds, ends the loop when the buttons do not come up; the
        // check after it then reports that.
        for (int i = 0; i < 600 && !IsShown("DelayRoot/Buttons"); ++i) Frame();
        EXPECT_TRUE(IsShown("DelayRoot/Buttons"));
    }

    UiSystem& Ui() { return *UiSystem::GetInstance(); }
    UiResult& Result() { return *Ui().GetUiObject<UiResult>(); }
    UiGetCoinEffectField& Field() { return *Ui().GetUiObject<UiGetCoinEffectField>(); }
    // A part counts as shown when it and its parents are active. A path that is not found counts
    // as hidden.
    bool IsShown(const std::string& path) {
        engine::Transform* part = Result().GetTransform().Find(path);
        return part != nullptr && part->GetGameObject().ActiveInHierarchy();
    }
    // The path must exist and carry a Text. The part may be hidden, which lets a test read a label
    // before its panel comes up.
    std::string TextOf(const std::string& path) {
        return Result().GetTransform().Find(path)->GetGameObject().GetComponent<engine::Text>()->GetText();
    }
    float FillOf(const std::string& path) {
        return Result()
            .GetTransform()
            .Find(path)
            ->GetGameObject()
            .GetComponent<engine::Image>()
            ->FillAmount();
    }
    CoinMultiplyButton& Multiplier() { return *Result().m_CoinMultiplyButton.Get(); }
    engine::Animator& Delayed() { return *Result().m_DelayRootAnimator.Get(); }

    bool m_OverPlayersTextIs = false;
    int m_Finishes = 0;
    int32_t m_BalanceBefore = 0;
};

class ResultScreenTest : public ::testing::Test {
protected:
    // A new launch on a new store, for each row of a table.
    ResultHarness& Fresh() {
        // The old harness is destroyed before the new one is built. Assigning directly would build
        // the new one first, and the old destructor would then take down the singletons and static
        // switch it relies on.
        m_Harness.reset();
        m_Harness = std::make_unique<ResultHarness>();
        return *m_Harness;
    }
    std::unique_ptr<ResultHarness> m_Harness;
};

// The offered rows, 5, 9 and 13, leave a remainder of 1 when divided by 4. Level 4 comes before
// the start of the offer, and 6 and 12 fall between its steps.
TEST_F(ResultScreenTest, TheMultiplierIsOfferedFromLevelFiveOnEveryFourthLevel) {
    ResultHarness* h = &Fresh();
    struct Row {
        int32_t level;
        bool offered;
    };
    for (const Row& row :
         std::vector<Row>{{4, false}, {5, true}, {6, false}, {9, true}, {12, false}, {13, true}}) {
        SCOPED_TRACE(row.level);
        h = &Fresh();
        h->Launch(row.level);
        h->Clear();
        h->RunToButtons();
        // The buttons come in two pairs: Multiply with NoThanks, or Continue with GetCoin. A
        // result shows one pair and hides the other.
        EXPECT_EQ(h->IsShown("DelayRoot/Buttons/Multiply"), row.offered);
        EXPECT_EQ(h->IsShown("DelayRoot/Buttons/NoThanks"), row.offered);
        EXPECT_EQ(h->IsShown("DelayRoot/Buttons/Continue"), !row.offered);
        EXPECT_EQ(h->IsShown("DelayRoot/Buttons/GetCoin"), !row.offered);
    }
}

TEST_F(ResultScreenTest, TheMultiplierCountsDownFromTenToFiveOnItsLoopAndStops) {
    ResultHarness* h = &Fresh();
    h->Launch(5);
    h->Clear();
    const int32_t reward = h->User().GetCurrentLevelRewardCoin();
    h->RunToButtons();
    EXPECT_EQ(h->Multiplier().GetMultiplyRate(), 10);
    EXPECT_EQ(h->TextOf("DelayRoot/Buttons/Multiply/Coins"), std::to_string(10 * reward));
    // Holds a rate once for as long as it stays the same, so the list shows the order of the steps
    // without depending on the frame in which they fall.
    std::vector<int32_t> seen{10};
    // Eight seconds leave time beyond the five steps from 10 to 5, so a countdown that went on to
    // 4 would show up.
    for (int i = 0; i < 60 * 8; ++i) {
        h->Frame();
        if (h->Multiplier().GetMultiplyRate() != seen.back())
            seen.push_back(h->Multiplier().GetMultiplyRate());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{10, 9, 8, 7, 6, 5}));
    EXPECT_EQ(h->TextOf("DelayRoot/Buttons/Multiply/Rate"), "5");
}

// The rows are multiples of 6. Level 12 is the second boss and 84 the fourteenth, which is again
// the second in a group of three, so both start the three-boss gauge at 0.33, while the first boss
// starts it at 0.
TEST_F(ResultScreenTest, BossLevelsShowTheShareOfPlayersInsteadOfThePresentGauge) {
    ResultHarness* h = &Fresh();
    struct Row {
        int32_t level;
        const char* label;
        float threeBossFrom;
    };
    for (const Row& row : std::vector<Row>{{6, "73<size=50>%</size>", 0},
                                           {12, "79<size=50>%</size>", 0.33f},
                                           {84, "99<size=50>%</size>", 0.33f}}) {
        SCOPED_TRACE(row.level);
        h = &Fresh();
        h->Launch(row.level);
        h->Clear();
        // Read before a frame has run: the label and the gauge's starting fill are set when the
        // screen is shown.
        EXPECT_EQ(h->TextOf("DelayRoot/Gauges/OverPlayers/Percent"), row.label);
        EXPECT_FLOAT_EQ(h->FillOf("DelayRoot/Gauges/ThreeBoss/Fill"), row.threeBossFrom);
        h->Run(0.5);
        EXPECT_TRUE(h->IsShown("DelayRoot/Gauges/OverPlayers"));
        EXPECT_TRUE(h->IsShown("DelayRoot/Gauges/ThreeBoss"));
        EXPECT_FALSE(h->IsShown("DelayRoot/Gauges/Present"));
        EXPECT_FALSE(h->IsShown("DelayRoot/Gauges/BossGauge"));
    }
}

// A level adds 0.17 to its own starting fill, for example 0.62 + 0.17 = 0.79 at level 5. The start
// is not the previous level's end: level 1 ends at 0.17 and level 2 starts at 0.15. Level 7 opens
// a new block and repeats level 1.
TEST_F(ResultScreenTest, TheBossGaugeFillsOneStepOfItsBlockOfSix) {
    ResultHarness* h = &Fresh();
    struct Row {
        int32_t level;
        float from;
        float to;
    };
    for (const Row& row :
         std::vector<Row>{{1, 0, 0.17f}, {2, 0.15f, 0.32f}, {5, 0.62f, 0.79f}, {7, 0, 0.17f}}) {
        SCOPED_TRACE(row.level);
        h = &Fresh();
        h->Launch(row.level);
        h->Clear();
        EXPECT_NEAR(h->FillOf("DelayRoot/Gauges/BossGauge/Fill"), row.from, 1e-5);
        h->RunToButtons();
        EXPECT_TRUE(h->IsShown("DelayRoot/Gauges/BossGauge"));
        EXPECT_TRUE(h->IsShown("DelayRoot/Gauges/Present"));
        EXPECT_NEAR(h->FillOf("DelayRoot/Gauges/BossGauge/Fill"), row.to, 1e-5);
    }
}

TEST_F(ResultScreenTest, ThePresentGaugeCountsUpToTheStoredProgressPlusTheGain) {
    ResultHarness* h = &Fresh();
    // 40 is the progress stored before the level; the gain comes on top while the gauge plays.
    h->Launch(3, 40);
    h->Clear();
    const int32_t gain = h->User().GetCurrentLevelRewardProgress();
    EXPECT_EQ(h->TextOf("DelayRoot/Gauges/Present/Percent"), "40%");
    h->RunToButtons();
    EXPECT_EQ(h->TextOf("DelayRoot/Gauges/Present/Percent"), std::to_string(40 + gain) + "%");
    // The fill is the percentage as a fraction, so a gain of 10 would give 0.5.
    EXPECT_NEAR(h->FillOf("DelayRoot/Gauges/Present/Fill"), (40 + gain) / 100.0f, 1e-5);
}

// Level 20 reaches the first threshold; level 90 does too (75 ordinary levels) but is a boss level.
TEST_F(ResultScreenTest, AFullGaugeOffersThePresentExceptOnABossLevel) {
    ResultHarness* h = &Fresh();
    h->Launch(20, 90);
    h->Clear();
    ASSERT_TRUE(h->User().IsGetPresent());
    // Long enough for the clips before the offer and for the Full clip itself.
    h->Run(2.5);
    EXPECT_TRUE(h->Delayed().IsInState("Full"));
    EXPECT_TRUE(h->IsShown("DelayRoot/Choice"));
    EXPECT_TRUE(h->Result().IsFinishFull()) << "the choice opens when the clip has played";
    EXPECT_FALSE(h->IsShown("DelayRoot/Buttons"));

    h = &Fresh();
    h->Launch(90, 90);
    h->Clear();
    ASSERT_TRUE(h->User().IsGetPresent());
    // Remembered before the result is booked, to look up the same skin afterwards.
    const int32_t present = h->User().GetCurrentLevelReleaseSkinIndex();
    h->RunToButtons();
    EXPECT_FALSE(h->IsShown("DelayRoot/Choice"));
    EXPECT_FALSE(h->Delayed().IsInState("Full"));
    // Taking the skin is ignored because the choice was not offered. If it worked, the skin would
    // end as RELEASE and not as AD_LOCK.
    h->Result().OnSelectGetSkinButton();
    h->Result().OnSelectContinueButton();
    h->Run(2);
    ASSERT_EQ(h->m_Finishes, 1);
    EXPECT_EQ(h->User().GetSkinReleaseType(E_SKIN_TYPE::BALL, present), E_SKIN_RELEASE_TYPE::AD_LOCK);
}

TEST_F(ResultScreenTest, LosingThePresentSaysLostAndKeepsTheSkinAdvertLocked) {
    ResultHarness* h = &Fresh();
    h->Launch(20, 90);
    h->Clear();
    const int32_t present = h->User().GetCurrentLevelReleaseSkinIndex();
    // Pressed before the choice is open, so it must change nothing; the same press after the offer
    // counts.
    h->Result().OnSelectLoseSkinButton();
    EXPECT_FALSE(h->IsShown("DelayRoot/Gauges/Present/React")) << "nothing to choose before the offer";
    h->Run(2.5);
    h->Result().OnSelectLoseSkinButton();
    EXPECT_EQ(h->TextOf("DelayRoot/Gauges/Present/React/Label"), "Lost");
    EXPECT_EQ(h->Result().m_SkinReactText->m_FontSize, 40);
    h->RunToButtons();
    EXPECT_FALSE(h->IsShown("DelayRoot/Choice"));
    // The lost present is still booked at the finish, which is why the skin ends as AD_LOCK and
    // can be earned with an advert later.
    h->Result().OnSelectContinueButton();
    h->Run(2);
    ASSERT_EQ(h->m_Finishes, 1);
    EXPECT_EQ(h->User().GetSkinReleaseType(E_SKIN_TYPE::BALL, present), E_SKIN_RELEASE_TYPE::AD_LOCK);
}

TEST_F(ResultScreenTest, NoThanksPressedTwiceFliesTheRewardOnceAndFinishesOnce) {
    ResultHarness* h = &Fresh();
    h->Launch(5);
    h->Clear();
    const int32_t reward = h->User().GetCurrentLevelRewardCoin();
    h->RunToButtons();
    // Coins of missions may already be in the air, so they are taken off the count after the
    // presses.
    const size_t missionCoins = h->Field().CoinsInFlight();
    h->Result().OnSelectNoThanksButton();
    h->Result().OnSelectNoThanksButton();
    // Adding 9 before dividing rounds up, since a coin stands for up to ten: a reward of 22 gives
    // 31 / 10 = 3 coins. A second launch by the second press would double the number.
    EXPECT_EQ(h->Field().CoinsInFlight() - missionCoins, static_cast<size_t>((reward + 9) / 10));
    EXPECT_FALSE(h->IsShown("DelayRoot/Buttons/Multiply"));
    EXPECT_FALSE(h->Multiplier().IsCountingDown());
    // Just past the last landing but inside the 200 ms wait: the counter has the reward, the
    // stored balance does not.
    h->Run(1.1);
    EXPECT_EQ(h->m_Finishes, 0) << "200 ms after the last coin";
    EXPECT_EQ(h->TextOf("CoinCounter/Count"), std::to_string(h->m_BalanceBefore + reward));
    EXPECT_EQ(h->User().GetUserCoin(), h->m_BalanceBefore) << "paid only when the result is booked";
    h->Run(0.25);
    EXPECT_EQ(h->m_Finishes, 1);
    EXPECT_FALSE(h->Result().IsActive());
    EXPECT_EQ(h->User().GetUserCoin(), h->m_BalanceBefore + reward);
    // Time for a late second finish to show, had the second press started one.
    h->Run(2);
    EXPECT_EQ(h->m_Finishes, 1);
}

TEST_F(ResultScreenTest, AMultiplierAdvertThatFailsGivesTheNoThanksBackAndCountsOn) {
    ResultHarness* h = &Fresh();
    // No advert manager: every rewarded advert fails at once.
    h->Launch(9);
    h->Clear();
    h->RunToButtons();
    // Lets the countdown run a while, so that the rate kept after the failure is compared with the
    // running one.
    h->Run(1.5);
    const int32_t rate = h->Multiplier().GetMultiplyRate();
    // The failure comes back within this call, so the checks follow without a frame in between.
    h->Result().OnSelectGetx3Button();
    EXPECT_TRUE(h->IsShown("DelayRoot/Buttons/NoThanks"));
    EXPECT_TRUE(h->Multiplier().IsCountingDown());
    EXPECT_EQ(h->Multiplier().GetMultiplyRate(), rate);
    EXPECT_EQ(h->m_Finishes, 0);
    EXPECT_EQ(h->Field().CoinsInFlight(), 0u);
}

TEST_F(ResultScreenTest, TheMissionsPanelShowsTheLevelsAdditionAndFliesTheCoinsOfMissionsItCompletes) {
    ResultHarness* h = &Fresh();
    // Before this level: four levels cleared (this one completes the mission), no goals, and the
    // no-retry mission already reached.
    h->Launch(3);
    // Written after the launch, because the login on an empty store resets the missions and would
    // wipe these values. LoadMissionData then reads them into the manager.
    h->Store().SetInt(MissionManager::MISSION_LEVEL_CLEAR_COUNT, 4);
    h->Store().SetInt(MissionManager::MISSION_NO_RETRY_CLEAR_COUNT, 10);
    h->Store().SetInt(MissionManager::NO_RETRY_CLEAR_MISSION_IS_COMPLETED, 1);
    h->Missions().LoadMissionData();
    // No goals are pressed, so the press-goal row has nothing to add and stays at 0 of 8.
    h->Clear(false, 0);
    const std::string panel = "DelayRoot/Missions/";
    // Before the first frame the panel shows the counts from before this level; the fifth clear is
    // added while it plays.
    EXPECT_EQ(h->TextOf(panel + "LevelClear/Counter"), "(4/5)");
    EXPECT_EQ(h->TextOf(panel + "NoRetry/Counter"), "(10/10)");
    EXPECT_FLOAT_EQ(h->FillOf(panel + "NoRetry/Fill"), 1);
    EXPECT_EQ(h->TextOf(panel + "PressGoal/Counter"), "(0/8)");
    const UiResultMission& missions = *h->Result().m_ResultMission.Get();
    h->RunToButtons();
    h->Run(0.5);
    // All three rows report their end, including the two whose counters do not move.
    EXPECT_EQ(missions.FinishCount(), 3);
    EXPECT_EQ(h->TextOf(panel + "LevelClear/Counter"), "(5/5)");
    EXPECT_FLOAT_EQ(h->FillOf(panel + "LevelClear/Fill"), 1);
    EXPECT_TRUE(h->IsShown(panel + "LevelClear/Badge/Check"));
    EXPECT_TRUE(h->IsShown(panel + "NoRetry/Badge/Check"));
    EXPECT_FALSE(h->IsShown(panel + "PressGoal/Badge/Check"));
    EXPECT_EQ(h->TextOf(panel + "PressGoal/Counter"), "(0/8)");
    // The level-clear mission's 150 coins have landed on the counter by now.
    h->Run(1.2);
    EXPECT_EQ(h->TextOf("CoinCounter/Count"), std::to_string(h->m_BalanceBefore + 150));
    h->Result().OnSelectContinueButton();
    h->Run(1.5);
    ASSERT_EQ(h->m_Finishes, 1);
    // The booked balance holds both parts: the mission's 150, shown on the counter earlier, and
    // the level's reward, sent off by Continue.
    EXPECT_EQ(h->User().GetUserCoin(), h->m_BalanceBefore + 150 + h->User().GetCurrentLevelRewardCoin());
}

TEST_F(ResultScreenTest, TheScoreCountsGoalsAndIsAddedToTheStoredTotalWhenTheNextStageIsMade) {
    ResultHarness* h = &Fresh();
    h->Launch(1);
    // The callbacks are called without a check, so Launch must come first: creating the screens
    // sets them.
    UiResultCallbacks::scoreUp();
    UiResultCallbacks::scoreUp();
    // Moves the two goals into the stored total and sets the running score back to 0.
    UiResultCallbacks::scoreFin();
    EXPECT_EQ(h->Store().GetInt(UiResult::totalKey), 2);
    EXPECT_EQ(UiResult::thisScore, 0);
    h->Clear();
    UiResultCallbacks::scoreUp();
    // The stored 2 plus the 1 just scored. The goal that Clear presses goes to the missions and
    // does not count here.
    EXPECT_EQ(h->TextOf("Score/Total"), "3");
    EXPECT_FALSE(h->IsShown("Score")) << "the score label stays hidden";
}

// The multiplier button alone, with labels of its own.
class CoinMultiplyButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        GameObject& object = m_Runtime.GetScene().CreateObject("Multiply");
        m_Rate =
            &m_Runtime.GetScene().CreateObject("Rate", &object.GetTransform()).AddComponent<engine::Text>();
        m_Coins =
            &m_Runtime.GetScene().CreateObject("Coins", &object.GetTransform()).AddComponent<engine::Text>();
        // The labels are linked by hand, as no template fills these fields; Set writes to them.
        m_Button = &object.AddComponent<CoinMultiplyButton>();
        m_Button->m_MultiplyRateText = m_Rate;
        m_Button->m_NumCoinText = m_Coins;
    }
    engine::Runtime m_Runtime;
    engine::Text* m_Rate = nullptr;
    engine::Text* m_Coins = nullptr;
    CoinMultiplyButton* m_Button = nullptr;
};

TEST_F(CoinMultiplyButtonTest, LabelsShowTheRateAndTheMultipliedCoinsAndEachLoopLowersTheRateOnce) {
    // The coin label is the base times the rate: 22 * 10 = 220, and 198 after one step down to 9.
    m_Button->Set(
        {.Active = true, .MultiplyRate = 10, .BaseCoin = 22, .IsCountDown = true, .MinMultiplyRate = 5});
    EXPECT_EQ(m_Rate->GetText(), "10");
    EXPECT_EQ(m_Coins->GetText(), "220");
    // Called by hand in place of the button's looping animation.
    m_Button->OnLoopStart();
    EXPECT_EQ(m_Rate->GetText(), "10") << "no countdown before it is started";
    m_Button->StartCountDown();
    // Started twice on purpose: a loop must still lower the rate by one, to 9 and not to 8.
    m_Button->StartCountDown();
    m_Button->OnLoopStart();
    EXPECT_EQ(m_Rate->GetText(), "9");
    EXPECT_EQ(m_Coins->GetText(), "198");
    // Four loops bring 9 down to the minimum of 5, and the other six must leave it there.
    for (int i = 0; i < 10; ++i) m_Button->OnLoopStart();
    EXPECT_EQ(m_Button->GetMultiplyRate(), 5);
    m_Button->StopCountDown();
    // 8 is above the minimum, so a countdown still running would lower it to 7 at the next loop.
    m_Button->SetMultiplyRate(8);
    m_Button->OnLoopStart();
    EXPECT_EQ(m_Button->GetMultiplyRate(), 8);
}

TEST_F(CoinMultiplyButtonTest, WithoutCountDownStartingDoesNothingAndInactiveHidesTheButton) {
    m_Button->Set(
        {.Active = false, .MultiplyRate = 10, .BaseCoin = 22, .IsCountDown = false, .MinMultiplyRate = 5});
    EXPECT_FALSE(m_Button->GetGameObject().ActiveSelf());
    // The countdown was not allowed in Set, so starting it has no effect and the loop leaves the
    // rate at 10.
    m_Button->StartCountDown();
    m_Button->OnLoopStart();
    EXPECT_EQ(m_Button->GetMultiplyRate(), 10);
}

}  // namespace
}  // namespace keldra

// The shipped treasure panel over a real player record: keys open boxes that share out nine
// contents, the last key below level 20 finds the skin, an advert gives three more keys, and the
// keys left are stored on the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <typeindex>
#include <vector>

#include "engine/core/Template.h"
#include "engine/platform/PhoneServiceSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/screens/TreasureBox.h"
#include "game/screens/TreasureBoxController.h"
#include "game/screens/UiAdProgress.h"
#include "game/screens/UiSystem.h"
#include "game/services/AdManager.h"
#include "game/stage/CoinController.h"
#include "support/ServiceDoubles.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace keldra {
namespace {

// A screen that only holds the panel, as the result screen does.
class HolderScreen : public UiObject {};

// The key count, the picked-up flag and the two singletons are static and outlive a test, so the
// fixture resets them on the way out and sets the count on the way in. The panel and the overlay
// are built on demand, since one test needs the panel unopened.
class TreasureBoxTest : public ::testing::Test, public testing::PlayerHarness {
protected:
    static constexpr int32_t BALL_SKINS = 5;

    TreasureBoxTest() {
        RegisterGameComponents();
        m_Runtime.AddSystem(std::make_unique<engine::TweenSystem>(m_Runtime));
        m_Runtime.AddSystem(std::make_unique<engine::PhoneServiceSystem>(m_Runtime));
        // -1 stands for a count not yet read: the tests below set it again before LoadKeyCount to
        // act out a new launch.
        TreasureBoxController::keyCount = -1;
    }

    ~TreasureBoxTest() override {
        TreasureBoxController::keyCount = -1;
        CoinController::gettedKey = false;
        AdManager::DestroyInstance();
        UiSystem::DestroyInstance();
        m_Runtime.GetScene().DestroyAll();
    }

    // The shipped panel, hidden, under a screen of the UI system.
    TreasureBoxController& MakePanel() {
        engine::GameObject& host = m_Runtime.GetScene().CreateObject("Ui");
        UiSystem& ui = host.AddComponent<UiSystem>();
        ui.UiInitialize();
        engine::GameObject& screenObject = m_Runtime.GetScene().CreateObject("Holder");
        // The holder is registered before the panel is created under its transform, which is where
        // FindPanel later looks for the hidden panel.
        ui.AddUiObject(std::type_index(typeid(HolderScreen)), screenObject.AddComponent<HolderScreen>());
        // PushReward reports through this overlay, loading while the advert runs and a message
        // when it fails, so it has to be registered and active before the panel is used.
        auto overlay = m_Runtime.Templates().Load("prefabs/screens/UiAdProgress");
        EXPECT_TRUE(overlay) << overlay.ErrorMessage();
        m_Overlay = engine::Instantiate(m_Runtime.GetScene(), *overlay.Value()).GetComponent<UiAdProgress>();
        ui.AddUiObject(std::type_index(typeid(UiAdProgress)), *m_Overlay);
        m_Overlay->UiInitialize();
        m_Overlay->UiActivate();
        auto loaded = m_Runtime.Templates().Load("prefabs/screens/TreasureBoxPanel");
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        engine::GameObject& panel =
            engine::Instantiate(m_Runtime.GetScene(), *loaded.Value(), &screenObject.GetTransform());
        EXPECT_FALSE(panel.ActiveSelf()) << "the panel comes hidden";
        return *panel.GetComponent<TreasureBoxController>();
    }

    // Shows the panel with `keys` keys held, as a result screen does.
    TreasureBoxController& Open(int32_t keys) {
        // The panel is built once per test, so repeated calls reopen the same object.
        if (!m_Panel) m_Panel = MakePanel();
        TreasureBoxController::keyCount = keys;
        // Switching off first makes the next line a real activation even when the panel is already
        // showing. Each activation deals nine new contents and closes the boxes, which lets the
        // seed loop below open three boxes thirty times over.
        m_Panel->GetGameObject().SetActive(false);
        m_Panel->GetGameObject().SetActive(true);
        return *m_Panel;
    }

    // Presses the first boxes still closed, `count` of them; what each gave (PRIZE or coins).
    std::vector<int32_t> PressBoxes(int count) {
        std::vector<int32_t> contents;
        for (auto& box : m_Panel->boxes) {
            // The limit counts boxes that really opened, not presses, so the result can be shorter
            // than `count` when the keys or the closed boxes run out.
            if (static_cast<int>(contents.size()) == count) break;
            if (box->opened) continue;
            // Coins and skin ownership are read before the press because the box reports nothing
            // itself; what it gave is worked out from the difference afterwards.
            size_t before = m_Panel->treasureData.size();
            int32_t coins = User().GetUserCoin();
            bool hadSkin = BallOwned(m_Panel->skinIndex);
            box->PushBox();
            // An opening takes one entry out of treasureData. An unchanged size means the press
            // was refused, and the remaining boxes would be refused as well.
            if (m_Panel->treasureData.size() == before) break;
            int32_t gained = User().GetUserCoin() - coins;
            // Newly owning the offered skin marks the prize. Anything else is the coin difference,
            // so the 300 coins paid in place of a skin come back as 300 and not as PRIZE.
            contents.push_back(!hadSkin && BallOwned(m_Panel->skinIndex) ? TreasureBoxController::PRIZE
                                                                         : gained);
        }
        return contents;
    }

    bool BallOwned(int32_t index) {
        // The release states are stored as plain integers in skin order. The index is not checked
        // here, so it must be that of an existing ball skin.
        auto states = User().GetReleaseStates(E_SKIN_TYPE::BALL);
        return states[static_cast<size_t>(index)] == static_cast<int32_t>(E_SKIN_RELEASE_TYPE::RELEASE);
    }

    bool RewardButtonShown() const { return m_Panel->rewardButton->ActiveSelf(); }

    // Pass false to leave the manager initialized with no advert ready. A frame runs after each
    // answer, so initialization has been taken in before an advert is reported as loaded.
    AdManager& StartAdverts(bool loaded) {
        AdManager& adverts = m_Runtime.GetScene().CreateObject("Adverts").AddComponent<AdManager>();
        adverts.AdInitialize();
        m_Doubles.Adverts().AnswerInitialized();
        m_Runtime.Frame(0.1);
        if (loaded) {
            m_Doubles.Adverts().AnswerRewardedLoaded();
            m_Runtime.Frame(0.1);
        }
        return adverts;
    }

    testing::ScopedServiceDoubles m_Doubles;
    engine::Ref<TreasureBoxController> m_Panel;
    engine::Ref<UiAdProgress> m_Overlay;
};

TEST_F(TreasureBoxTest, NineBoxesShareOutThePrizeAnd240Coins) {
    StartAtLevel(30);
    TreasureBoxController& panel = Open(9);
    ASSERT_EQ(panel.boxes.size(), 9u) << "one box per entry, no more";
    EXPECT_FALSE(RewardButtonShown());
    // The gauge counts in thirds and is not capped: 9 keys / 3 = 3.0, while 3 keys give 1.0.
    EXPECT_FLOAT_EQ(panel.keys->m_FillAmount, 3.0f);
    EXPECT_FALSE(panel.prizeCoin->ActiveSelf());
    // Kept as a copy, so the checks after the pressing still ask about the skin that was on offer
    // at the start.
    int32_t skin = panel.skinIndex;
    EXPECT_FALSE(BallOwned(skin));
    int32_t coinsBefore = User().GetUserCoin();

    std::vector<int32_t> contents = PressBoxes(9);
    ASSERT_EQ(contents.size(), 9u);
    std::vector<int32_t> sorted = contents;
    // The order of the contents is random, so only the sorted set can be compared. PRIZE sorts
    // first as -1, and the eight coin amounts add up to 240.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{-1, 15, 20, 25, 30, 30, 35, 40, 45}));
    EXPECT_EQ(User().GetUserCoin() - coinsBefore, 240);
    EXPECT_TRUE(BallOwned(skin));
    EXPECT_EQ(User().GetSelectedSkinIndex(E_SKIN_TYPE::BALL), skin) << "the won skin is put on";
    EXPECT_EQ(TreasureBoxController::keyCount, 0);
    EXPECT_TRUE(RewardButtonShown());
    for (auto& box : panel.boxes) EXPECT_TRUE(box->opened);
}

TEST_F(TreasureBoxTest, BelowLevel20TheThirdKeyAtTheLatestWinsTheSkin) {
    struct Row {
        int32_t level;
        bool alwaysWins;
    };
    // 19 and 20 stand on either side of the limit; 3 and 40 show that the rule holds further away
    // from it.
    for (Row row : {Row{3, true}, Row{19, true}, Row{20, false}, Row{40, false}}) {
        // The level is written to the store before Restart, so that the restarted player record
        // begins at this row's level.
        Store().SetInt(UserDataManager::CURRENT_STAGE_KEY, row.level);
        Restart();
        int wins = 0;
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            // Seeding before the panel opens covers both the dealing and the picking, so the
            // number of wins is the same on every run.
            engine::SharedRandom().Seed(seed);
            Open(3);
            std::vector<int32_t> contents = PressBoxes(3);
            ASSERT_EQ(contents.size(), 3u);
            bool won = std::count(contents.begin(), contents.end(), TreasureBoxController::PRIZE) == 1;
            wins += won ? 1 : 0;
            // The won skin is taken back so that the next opening has one to offer. With only five
            // ball skins the prize would otherwise soon turn into coins and the later rounds could
            // not win.
            if (won)
                User().SetSkinRelease(E_SKIN_TYPE::BALL, m_Panel->skinIndex,
                                      E_SKIN_RELEASE_TYPE::NOT_RELEASE);
        }
        if (row.alwaysWins) {
            EXPECT_EQ(wins, 30) << "level " << row.level;
        } else {
            // Three of nine boxes hold the one prize in 3/9 of the rounds, about 10 of 30. The
            // bounds only rule out a certain win and no win at all.
            EXPECT_LT(wins, 30) << "level " << row.level << ": three keys win about one time in three";
            EXPECT_GT(wins, 0) << "level " << row.level;
        }
    }
}

TEST_F(TreasureBoxTest, WithEveryBallSkinOwnedThePrizeBoxPays300Coins) {
    StartAtLevel(5);
    for (int32_t index = 0; index < BALL_SKINS; ++index)
        User().SetSkinRelease(E_SKIN_TYPE::BALL, index, E_SKIN_RELEASE_TYPE::RELEASE);
    TreasureBoxController& panel = Open(1);
    EXPECT_TRUE(panel.prizeCoin->ActiveSelf());
    EXPECT_EQ(std::count(panel.treasureData.begin(), panel.treasureData.end(), TreasureBoxController::PRIZE),
              0);
    // The coins take the skin's place at the front of the list, so the rule for the last key below
    // level 20 needs no special case for them.
    EXPECT_EQ(panel.treasureData.front(), 300);
    int32_t coins = User().GetUserCoin();
    // The last key below level 20 takes the first entry: the 300 coins.
    EXPECT_EQ(PressBoxes(1), std::vector<int32_t>{300});
    EXPECT_EQ(User().GetUserCoin() - coins, 300);
}

TEST_F(TreasureBoxTest, ABoxOpensOnceAndOnlyWithAKey) {
    // Level 25 lies above the guaranteed win, so the box may hold the skin or coins and the check
    // below accepts either picture.
    StartAtLevel(25);
    TreasureBoxController& panel = Open(1);
    TreasureBox& first = *panel.boxes[0];
    first.PushBox();
    ASSERT_TRUE(first.opened);
    EXPECT_EQ(panel.treasureData.size(), 8u);
    bool revealed = first.prize->ActiveSelf() || first.coin->ActiveSelf();
    EXPECT_TRUE(revealed) << "the box shows what it held";

    // The only key is spent by now. Handing out five more leaves the opened flag as the one reason
    // to refuse the second press.
    TreasureBoxController::keyCount = 5;
    first.PushBox();
    EXPECT_EQ(panel.treasureData.size(), 8u) << "an opened box stays open";
    EXPECT_EQ(TreasureBoxController::keyCount, 5);

    // Here it is the other way round: the box is still closed, so only the missing key can stop
    // it.
    TreasureBoxController::keyCount = 0;
    panel.boxes[1]->PushBox();
    EXPECT_FALSE(panel.boxes[1]->opened) << "no key, no opening";
    EXPECT_EQ(panel.treasureData.size(), 8u);
}

TEST_F(TreasureBoxTest, AnAdvertWatchedToTheEndGivesThreeKeysAndAFailedOneNone) {
    StartAtLevel(25);
    StartAdverts(true);
    TreasureBoxController& panel = Open(1);
    PressBoxes(1);
    ASSERT_TRUE(RewardButtonShown()) << "the keys ran out";

    panel.PushReward();
    EXPECT_TRUE(m_Overlay->IsLoadingShown()) << "the overlay covers the panel while the advert runs";
    // The answers come in the order of a watched advert: displayed, reward, hidden. The frame
    // after them lets the result reach the panel before the keys are checked.
    m_Doubles.Adverts().AnswerRewardedDisplayed();
    m_Doubles.Adverts().AnswerRewardReceived();
    m_Doubles.Adverts().AnswerRewardedHidden();
    m_Runtime.Frame(0.1);
    // The count stood at 0, so the three keys seen here are the advert's alone.
    EXPECT_EQ(TreasureBoxController::keyCount, 3);
    EXPECT_FALSE(m_Overlay->IsLoadingShown());
    EXPECT_FALSE(m_Overlay->IsMessageShown());
    EXPECT_FLOAT_EQ(panel.keys->m_FillAmount, 1.0f);
    EXPECT_FALSE(RewardButtonShown());
    EXPECT_EQ(PressBoxes(3).size(), 3u) << "the new keys open boxes";
    EXPECT_TRUE(RewardButtonShown());

    // Nothing loaded now: the offer fails at once and says so.
    panel.PushReward();
    // No second advert was reported as loaded after the first was used up, so this request ends in
    // the failure path and adds no keys.
    m_Runtime.Frame(0.1);
    EXPECT_TRUE(m_Overlay->IsMessageShown()) << "the player is told there is no advert";
    EXPECT_FALSE(m_Overlay->IsLoadingShown());
    EXPECT_EQ(TreasureBoxController::keyCount, 0);
    EXPECT_TRUE(RewardButtonShown()) << "the offer stays, and no thanks still leaves";
}

TEST_F(TreasureBoxTest, NoThanksStoresTheKeysLeftAndTheyComeBackNextTime) {
    StartAtLevel(25);
    Store().SetInt(TreasureBoxController::KEY_COUNT_KEY, 4);
    TreasureBoxController::LoadKeyCount(Store());
    // One of the four keys is spent in memory only. The store keeps 4 until PushNothanks writes
    // the 3 that are left.
    TreasureBoxController& panel = Open(TreasureBoxController::keyCount);
    PressBoxes(1);
    EXPECT_EQ(Store().GetInt(TreasureBoxController::KEY_COUNT_KEY), 4) << "only leaving stores the count";
    panel.PushNothanks();
    EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
    EXPECT_EQ(Store().GetInt(TreasureBoxController::KEY_COUNT_KEY), 3);

    TreasureBoxController::keyCount = -1;  // the next launch
    TreasureBoxController::LoadKeyCount(Store());
    EXPECT_EQ(TreasureBoxController::keyCount, 3);
}

TEST_F(TreasureBoxTest, TheResultScreenBooksAPickedUpKeyAndOpensThePanelFromThreeKeys) {
    StartAtLevel(11);
    // The returned reference is dropped on purpose: the panel has to be found through FindPanel,
    // without ever having been opened.
    MakePanel();
    TreasureBoxController* panel = TreasureBoxController::FindPanel();
    ASSERT_NE(panel, nullptr) << "found under the screens while hidden";
    EXPECT_FALSE(Store().HasKey(TreasureBoxController::KEY_COUNT_KEY));

    struct Step {
        bool keyPickedUp;
        int32_t stored;
        bool shown;
    };
    // The steps share one running count. A panel opens only when a key was just picked up and the
    // total is at least 3, so the fifth step stays closed with 3 stored. That step also proves
    // that the panel left open by the fourth is hidden again.
    for (Step step : {Step{true, 1, false}, Step{false, 1, false}, Step{true, 2, false}, Step{true, 3, true},
                      Step{false, 3, false}, Step{true, 4, true}}) {
        CoinController::gettedKey = step.keyPickedUp;
        EXPECT_EQ(TreasureBoxController::OnResultShown(), step.shown);
        EXPECT_FALSE(CoinController::gettedKey) << "the key is booked once";
        // -9 can't be a real count, so a missing entry fails the comparison instead of passing for
        // zero.
        EXPECT_EQ(Store().GetInt(TreasureBoxController::KEY_COUNT_KEY, -9), step.stored);
        EXPECT_EQ(panel->GetGameObject().ActiveSelf(), step.shown);
    }
}

TEST_F(TreasureBoxTest, KeysStoredAsNothingLoadAsZeroAndAreStoredSo) {
    StartAtLevel(2);
    TreasureBoxController::LoadKeyCount(Store());
    EXPECT_EQ(TreasureBoxController::keyCount, 0);
    EXPECT_TRUE(Store().HasKey(TreasureBoxController::KEY_COUNT_KEY));
    // Back to the unread state, so that the second load really goes to the store and meets the
    // negative count.
    TreasureBoxController::keyCount = -1;
    Store().SetInt(TreasureBoxController::KEY_COUNT_KEY, -7);
    TreasureBoxController::LoadKeyCount(Store());
    EXPECT_EQ(TreasureBoxController::keyCount, 0) << "a damaged count starts again from none";
}

}  // namespace
}  // namespace keldra

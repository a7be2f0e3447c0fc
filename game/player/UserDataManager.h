#pragma once
// The single owner of the player's record: level, coins, selected and owned skins, the result
// screen's present gauge, the last login day and the number that fixes the A/B test group. It is
// loaded once at start-up and every change is written to the stored settings at once (the store
// reaches the disk when it is next flushed; AddLevel flushes it).
//
// It also turns a cleared level into coins and present-gauge progress, picks the ball skin the
// gauge gives, and answers the shop's questions about owned skins.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/platform/BinaryList.h"
#include "engine/platform/DateTime.h"
#include "game/core/Singleton.h"
#include "game/core/SkinTypes.h"
#include "game/player/AbTestType.h"

namespace keldra::engine {
class SettingsStore;
}

namespace keldra {

class UserDataManager : public Singleton<UserDataManager> {
public:
    // The stored keys of the record. Lists are Base64 of the binary list form (SettingsStoreUtil);
    // the date is DateTime text.
    static constexpr std::string_view USER_UNIQUE_RANDOM_KEY = "USER_UNIQUE_RANDOM";
    static constexpr std::string_view BUILD_NUM_KEY = "BuildNum";
    static constexpr std::string_view CURRENT_STAGE_KEY = "CurrentStage";
    static constexpr std::string_view USER_COIN_KEY = "UserCoin";
    static constexpr std::string_view SELECTED_BALL_SKIN_INDEX_KEY = "SELECTED_BALL_SKIN_INDEX";
    static constexpr std::string_view SELECTED_THEME_SKIN_INDEX_KEY = "SELECTED_THEME_SKIN_INDEX";
    static constexpr std::string_view SELECTED_WALL_SKIN_INDEX_KEY = "SELECTED_WALL_SKIN_INDEX";
    static constexpr std::string_view RELEASED_BALL_SKIN_LIST_KEY = "RELEASED_BALL_SKIN_LIST";
    static constexpr std::string_view RELEASED_THEME_SKIN_LIST_KEY = "RELEASED_THEME_SKIN_LIST";
    static constexpr std::string_view RELEASED_WALL_SKIN_LIST_KEY = "RELEASED_WALL_SKIN_LIST";
    static constexpr std::string_view RESULT_PRESENT_PROGRESS_KEY = "RESULT_PRESENT_PROGRESS";
    static constexpr std::string_view LAST_LOGIN_DATE_KEY = "LAST_LOGIN_DATE";

    // Lengths of the present-gauge cycles in ordinary (non-boss) levels, taken in turn.
    static constexpr std::array<int32_t, 2> PRESENT_INTERVAL_ARRAY = {17, 12};
    // This program's build; a save first written by another build belongs to group OLD.
    static constexpr int32_t nowBuildNum = 162;
    // The unique random number before one has been drawn.
    static constexpr int32_t NO_UNIQUE_RANDOM = -1;
    // m_NextPresentSkinIndex when no ball skin is left to give, and after such a present was taken
    // (it is then paid as coins).
    static constexpr int32_t NO_PRESENT_SKIN = -1;
    static constexpr int32_t PRESENT_PAID_AS_COINS = -2;

    // Fixed to true at start-up; read by the treasure boxes.
    static inline bool forcePresent = false;

    // --- start-up ---
    // Draws the unique random number on the first run, fixes the feature switches, loads the
    // record (and the missions) and registers the reminders. Once, after the managers are attached.
    void UserDataInitialize();
    // Right after UserDataInitialize: on the first start of a new calendar day the missions start
    // again and the day is stored, with the log line "Login: " + the date text. A stored login
    // later than now is replaced by now without a reset, with one log line.
    void Login();
    void Login(engine::DateTime now);

    // --- level and coins ---
    int32_t GetCurrentLevel() const { return m_CurrentLevel; }
    int32_t GetUserCoin() const { return m_UserCoin; }
    // True when the level before the current one was a boss level (multiples of 6).
    bool IsBeforeBoss() const { return (m_CurrentLevel - 1) % 6 == 0; }
    // The garden opens once the first nine levels are behind the player.
    bool GardenButtonIsActive() const { return m_CurrentLevel > 9; }
    // Next level; stored and flushed to disk.
    void AddLevel();
    // Stores `level` as the level of the next start; this run keeps its level.
    void SetLevelDebug(int32_t level);
    // Negative to spend. Callers that spend check the balance first.
    void AddCoin(int32_t coin);

    // --- test group ---
    E_AB_TEST_TYPE GetAbTestType() const;
    bool IsAbTestType(E_AB_TEST_TYPE type) const { return type == GetAbTestType(); }
    void SetAbTestTypeDebug(E_AB_TEST_TYPE type);
    int32_t GetUserUniqueRandom() const { return m_UserUniqueRandom; }
    bool IsNewUser() const { return newUser; }
    engine::DateTime GetLastLoginDate() const { return m_LastLoginDate; }

    // --- interstitial adverts ---
    void PrepareStartLevel() { m_IsSkipInterstitial = false; }
    // Clears the skip flag; true only when it was clear and the current level is above 3.
    bool IsInterstitialAdEnable();

    // --- result of a cleared level (PrepareResult, then the result screen, then ApplyResult) ---
    // Computes the reward, the gauge gain and the ball skin the gauge gives; a won present's skin
    // becomes AD_LOCK in memory. Called while m_CurrentLevel is still the cleared level.
    void PrepareResult();
    int32_t GetCurrentLevelRewardCoin() const { return m_CurrentLevelRewardCoin; }
    int32_t GetCurrentLevelRewardProgress() const { return m_CurrentLevelPresentProgress; }
    int32_t GetCurrentLevelReleaseSkinIndex() const { return m_NextPresentSkinIndex; }
    int32_t GetResultPresentProgress() const { return m_ResultPresentProgress; }
    // The gauge fills with this level.
    bool IsGetPresent() const { return m_ResultPresentProgress + m_CurrentLevelPresentProgress == 100; }
    void MultiplyRewardCoin(int32_t rate);
    // The player takes the present: the skin is owned, selected and applied, and the next
    // interstitial is skipped; with no skin left it is paid as coins instead.
    void ConfirmGetPresent();
    // Pays the reward (and a present paid as coins, and the missions completed now), moves the
    // gauge on and stores it with the ball list.
    void ApplyResult();

    // --- skins ---
    // Another value than the three kinds: 0, NOT_RELEASE, nothing or empty, as each one says.
    int32_t GetSelectedSkinIndex(E_SKIN_TYPE skinType) const;
    // Selects and stores; applying the skin is the caller's (SkinManager::SetSkin).
    void SetSelectedSkinIndex(E_SKIN_TYPE skinType, int32_t index);
    E_SKIN_RELEASE_TYPE GetSkinReleaseType(E_SKIN_TYPE skinType, int32_t index) const;
    // Sets the state and stores that kind's whole list.
    void SetSkinRelease(E_SKIN_TYPE skinType, int32_t index, E_SKIN_RELEASE_TYPE releaseType);
    // The release state of every skin of the kind, by index.
    std::span<const int32_t> GetReleaseStates(E_SKIN_TYPE skinType) const;
    // Ascending indices whose state is RELEASE.
    std::vector<int32_t> GetReleasedSkinIndices(E_SKIN_TYPE skinType) const;
    int32_t CalcNumHaveSkins(E_SKIN_TYPE skinType) const;
    // Ascending indices whose state is NOT_RELEASE (AD_LOCK skins are left out).
    std::vector<int32_t> ChooseNotReleaseSkinIndexes(E_SKIN_TYPE skinType) const;
    bool HasNotRelease(E_SKIN_TYPE skinType) const;
    // Ascending ball skin indices not owned yet, AD_LOCK included (the treasure box's prizes).
    std::vector<int32_t> GetNotReleaseSkins() const;
    // Whether a skin of the kind is left to buy and the balance pays the next one's price.
    bool CanGetSkin(E_SKIN_TYPE skinType) const;
    // Every entry of the ball, wall and theme lists, stored in that order.
    void ReleaseAllSkinsDebug(E_SKIN_RELEASE_TYPE releaseType);

private:
    engine::SettingsStore& Store() const;
    void InitABtest();
    void LoadUserData();
    void InitNotification();
    void LoadUniqueRandom();
    void LoadSelectedSkins();
    void LoadReleaseLists();
    engine::Int32List LoadReleaseList(std::string_view key, E_SKIN_TYPE skinType) const;
    void LoadLastLoginDate();
    void ForgetLoginAfter(engine::DateTime now);

    int32_t CalcRewardCoin(int32_t level) const;
    int32_t CalcRewardProgress() const;
    int32_t ChoosePresentSkin() const;

    engine::Int32List* ReleaseList(E_SKIN_TYPE skinType);
    const engine::Int32List* ReleaseList(E_SKIN_TYPE skinType) const;
    void SaveReleaseList(E_SKIN_TYPE skinType);
    std::vector<int32_t> IndicesWhere(E_SKIN_TYPE skinType, bool (*isWanted)(int32_t state)) const;

    int32_t m_UserUniqueRandom = NO_UNIQUE_RANDOM;
    int32_t m_CurrentLevel = 1;
    int32_t m_UserCoin = 0;
    int32_t m_SelectedBallSkinIndex = 0;
    int32_t m_SelectedThemeSkinIndex = 0;
    int32_t m_SelectedWallSkinIndex = 0;
    engine::Int32List m_ReleasedBallSkinList;
    engine::Int32List m_ReleasedThemeSkinList;
    engine::Int32List m_ReleasedWallSkinList;
    int32_t m_ResultPresentProgress = 0;
    int32_t m_CurrentLevelRewardCoin = 0;
    int32_t m_CurrentLevelPresentProgress = 0;
    int32_t m_NextPresentSkinIndex = NO_PRESENT_SKIN;
    engine::DateTime m_LastLoginDate;
    bool m_IsSkipInterstitial = false;
    bool newUser = false;
};

}  // namespace keldra

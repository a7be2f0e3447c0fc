// The record itself: start-up, storage, level, coins, login, test group and advert gating.
// Rewards and skin ownership are in UserDataRewards.cpp.
#include "game/player/UserDataManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/player/MissionManager.h"
#include "game/player/PlayerHooks.h"
#include "game/player/SaturatingAdd.h"
#include "game/player/SettingsStoreUtil.h"
#include "game/player/SkinManager.h"

namespace keldra {
namespace {

// Levels before this one never show an interstitial advert.
constexpr int32_t FIRST_INTERSTITIAL_LEVEL = 4;

bool IsReleaseState(int32_t value) {
    return value >= static_cast<int32_t>(E_SKIN_RELEASE_TYPE::NOT_RELEASE) &&
           value <= static_cast<int32_t>(E_SKIN_RELEASE_TYPE::RELEASE);
}

// Skin 0 of every kind is owned from the start.
engine::Int32List DefaultReleaseList() {
    return engine::Int32List{static_cast<int32_t>(E_SKIN_RELEASE_TYPE::RELEASE)};
}

int32_t NumSkin(E_SKIN_TYPE skinType) {
    const SkinManager* skins = SkinManager::GetInstance();
    return skins ? skins->GetNumSkin(skinType) : 0;
}

}  // namespace

engine::SettingsStore& UserDataManager::Store() const {
    return engine::SettingsOf(GetRuntime());
}

void UserDataManager::UserDataInitialize() {
    LoadUniqueRandom();
    InitABtest();
    LoadUserData();
    InitNotification();
}

void UserDataManager::LoadUniqueRandom() {
    m_UserUniqueRandom = Store().GetInt(USER_UNIQUE_RANDOM_KEY, NO_UNIQUE_RANDOM);
    if (m_UserUniqueRandom >= 0) return;
    if (m_UserUniqueRandom != NO_UNIQUE_RANDOM)
        SettingsStoreUtil::ReportDamaged(
            USER_UNIQUE_RANDOM_KEY, "holds " + std::to_string(m_UserUniqueRandom), "a new number is drawn");
    // A generator of its own, so the draw does not disturb the shared sequence that replays seed.
    engine::Random generator(static_cast<uint32_t>(engine::DateTime::Now().Ticks()));
    m_UserUniqueRandom = generator.NextNonNegativeInt32();
    Store().SetInt(USER_UNIQUE_RANDOM_KEY, m_UserUniqueRandom);
}

void UserDataManager::InitABtest() {
    engine::SettingsStore& store = Store();
    if (!store.HasKey(BUILD_NUM_KEY)) store.SetInt(BUILD_NUM_KEY, nowBuildNum);
    newUser = store.GetInt(BUILD_NUM_KEY, 0) == nowBuildNum;
    // The switches are the same for every group; the group only reaches the analytics.
    if (PlayerHooks::ApplyFeatureSwitches) PlayerHooks::ApplyFeatureSwitches();
    forcePresent = true;
}

void UserDataManager::LoadUserData() {
    const engine::SettingsStore& store = Store();
    m_CurrentLevel = SettingsStoreUtil::LoadInt(store, CURRENT_STAGE_KEY, 1, 1, INT32_MAX);
    // Spending checks the balance first, so no build stores a negative one.
    m_UserCoin = SettingsStoreUtil::LoadInt(store, USER_COIN_KEY, 0, 0, INT32_MAX);
    LoadSelectedSkins();
    // Walls made from now on read the shared texture; the theme and ball skins are applied later
    // by their owners.
    if (SkinManager* skins = SkinManager::GetInstance())
        skins->SetSkin(E_SKIN_TYPE::WALL, m_SelectedWallSkinIndex);
    LoadReleaseLists();
    m_ResultPresentProgress = SettingsStoreUtil::LoadInt(store, RESULT_PRESENT_PROGRESS_KEY, 0, 0, 99);
    LoadLastLoginDate();
    if (MissionManager* missions = MissionManager::GetInstance()) missions->LoadMissionData();
}

// A selection outside the catalogue would make every later lookup fail; the default skin stands in.
void UserDataManager::LoadSelectedSkins() {
    const engine::SettingsStore& store = Store();
    auto load = [&store](std::string_view key, E_SKIN_TYPE skinType) {
        int32_t count = NumSkin(skinType);
        return SettingsStoreUtil::LoadInt(store, key, 0, 0, count > 0 ? count - 1 : INT32_MAX);
    };
    m_SelectedBallSkinIndex = load(SELECTED_BALL_SKIN_INDEX_KEY, E_SKIN_TYPE::BALL);
    m_SelectedThemeSkinIndex = load(SELECTED_THEME_SKIN_INDEX_KEY, E_SKIN_TYPE::THEME);
    m_SelectedWallSkinIndex = load(SELECTED_WALL_SKIN_INDEX_KEY, E_SKIN_TYPE::WALL);
}

// Ball, wall, theme, in that order. The padded lists are stored with their next change.
void UserDataManager::LoadReleaseLists() {
    m_ReleasedBallSkinList = LoadReleaseList(RELEASED_BALL_SKIN_LIST_KEY, E_SKIN_TYPE::BALL);
    m_ReleasedWallSkinList = LoadReleaseList(RELEASED_WALL_SKIN_LIST_KEY, E_SKIN_TYPE::WALL);
    m_ReleasedThemeSkinList = LoadReleaseList(RELEASED_THEME_SKIN_LIST_KEY, E_SKIN_TYPE::THEME);
}

// Skins added to the catalogue since the last run start locked. A list longer than the catalogue
// is kept as it is.
engine::Int32List UserDataManager::LoadReleaseList(std::string_view key, E_SKIN_TYPE skinType) const {
    engine::Int32List list = SettingsStoreUtil::LoadList(Store(), key, DefaultReleaseList());
    auto values = list.Values();
    if (values.empty() || !std::all_of(values.begin(), values.end(), IsReleaseState)) {
        SettingsStoreUtil::ReportDamaged(
            key, values.empty() ? "holds an empty list" : "holds a value that is not a release state");
        list = DefaultReleaseList();
    }
    for (int32_t count = NumSkin(skinType); list.Count() < count;) {
        list.Add(static_cast<int32_t>(E_SKIN_RELEASE_TYPE::NOT_RELEASE));
    }
    return list;
}

void UserDataManager::LoadLastLoginDate() {
    const std::string minimum = engine::DateTime::MinValue().ToString();
    std::string text = Store().GetString(LAST_LOGIN_DATE_KEY, minimum);
    auto date = engine::DateTime::Parse(text);
    if (!date) {
        SettingsStoreUtil::ReportDamaged(LAST_LOGIN_DATE_KEY,
                                         "holds an unreadable date (" + date.ErrorMessage() + ")");
        m_LastLoginDate = engine::DateTime::MinValue();
        return;
    }
    m_LastLoginDate = date.Value();
}

void UserDataManager::InitNotification() {
    if (PlayerHooks::RegisterNotifications) PlayerHooks::RegisterNotifications();
}

void UserDataManager::Login() {
    Login(engine::DateTime::Now());
}

// A day that changes while the game stays open counts from the next start.
void UserDataManager::Login(engine::DateTime now) {
    if (now < m_LastLoginDate) {
        ForgetLoginAfter(now);
        return;
    }
    if (!m_LastLoginDate.IsOnEarlierDayThan(now)) return;
    if (MissionManager* missions = MissionManager::GetInstance()) missions->ResetMission();
    m_LastLoginDate = now;
    std::string text = now.ToString();
    Store().SetString(LAST_LOGIN_DATE_KEY, text);
    engine::LogInfo("Login: ", text);
}

// A login stored later than now (a clock set back, or a damaged date) would hold the missions of
// that day until it comes. Now takes its place without a reset: the missions already paid today
// stay paid, and the next calendar day resets them as usual.
void UserDataManager::ForgetLoginAfter(engine::DateTime now) {
    SettingsStoreUtil::ReportDamaged(LAST_LOGIN_DATE_KEY,
                                     "holds " + m_LastLoginDate.ToString() + ", later than now",
                                     "now is stored in its place and today's missions carry on");
    m_LastLoginDate = now;
    Store().SetString(LAST_LOGIN_DATE_KEY, now.ToString());
}

void UserDataManager::AddLevel() {
    m_CurrentLevel = AddSaturated(m_CurrentLevel, 1);
    Store().SetInt(CURRENT_STAGE_KEY, m_CurrentLevel);
    Store().Flush();
}

void UserDataManager::SetLevelDebug(int32_t level) {
    Store().SetInt(CURRENT_STAGE_KEY, level);
}

void UserDataManager::AddCoin(int32_t coin) {
    m_UserCoin = AddSaturated(m_UserCoin, coin);
    Store().SetInt(USER_COIN_KEY, m_UserCoin);
}

E_AB_TEST_TYPE UserDataManager::GetAbTestType() const {
    if (!newUser) return E_AB_TEST_TYPE::OLD;
    return static_cast<E_AB_TEST_TYPE>(m_UserUniqueRandom % static_cast<int32_t>(E_AB_TEST_TYPE::NUM));
}

void UserDataManager::SetAbTestTypeDebug(E_AB_TEST_TYPE type) {
    m_UserUniqueRandom = static_cast<int32_t>(type);
    Store().SetInt(USER_UNIQUE_RANDOM_KEY, m_UserUniqueRandom);
}

bool UserDataManager::IsInterstitialAdEnable() {
    bool wasSkipped = std::exchange(m_IsSkipInterstitial, false);
    return !wasSkipped && m_CurrentLevel >= FIRST_INTERSTITIAL_LEVEL;
}

}  // namespace keldra

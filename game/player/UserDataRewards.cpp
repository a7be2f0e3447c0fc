// The player record's rewards for a cleared level, the present gauge and skin ownership.
#include <algorithm>
#include <cstdint>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "game/core/Definition.h"
#include "game/player/MissionManager.h"
#include "game/player/PlayerHooks.h"
#include "game/player/SaturatingAdd.h"
#include "game/player/SettingsStoreUtil.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"

namespace keldra {
namespace {

constexpr int32_t GAUGE_FULL = 100;
constexpr int32_t COINS_PER_PICKED_UP_COIN = 10;
constexpr int32_t BOSS_LEVEL_INTERVAL = 6;
constexpr int32_t BOSS_LEVEL_BONUS = 100;

constexpr int32_t State(E_SKIN_RELEASE_TYPE type) {
    return static_cast<int32_t>(type);
}

bool IsReleased(int32_t state) {
    return state == State(E_SKIN_RELEASE_TYPE::RELEASE);
}
bool IsNotReleased(int32_t state) {
    return state == State(E_SKIN_RELEASE_TYPE::NOT_RELEASE);
}
bool IsNotOwned(int32_t state) {
    return state != State(E_SKIN_RELEASE_TYPE::RELEASE);
}

// The list keeps the bytes the platform's own list would store, whose modification counter also
// steps when an element is replaced.
void SetElement(engine::Int32List& list, int32_t index, int32_t value) {
    std::vector<int32_t> values(list.Values().begin(), list.Values().end());
    values[static_cast<size_t>(index)] = value;
    auto version = static_cast<int32_t>(static_cast<uint32_t>(list.Version()) + 1u);
    list = engine::Int32List::FromStoredState(std::move(values), list.Capacity(), version);
}

// The number of ordinary levels up to `level` (a boss level shares the count of the one before),
// and the first cycle end at or after it.
struct GaugePosition {
    int64_t ordinaryLevels;
    int64_t cycleEnd;
};

GaugePosition FindGaugePosition(int32_t level) {
    const auto& cycles = UserDataManager::PRESENT_INTERVAL_ARRAY;
    int64_t ordinary = static_cast<int64_t>(level) - level / BOSS_LEVEL_INTERVAL;
    int64_t round = std::accumulate(cycles.begin(), cycles.end(), int64_t{0});
    // Whole rounds of cycles are skipped at once, so a very high level costs no long walk.
    int64_t end = ordinary > 0 ? (ordinary - 1) / round * round : 0;
    for (size_t i = 0;; i = (i + 1) % cycles.size()) {
        end += cycles[i];
        if (end >= ordinary) return {ordinary, end};
    }
}

}  // namespace

// --- result of a cleared level ---

void UserDataManager::PrepareResult() {
    m_CurrentLevelRewardCoin = CalcRewardCoin(m_CurrentLevel);
    m_CurrentLevelPresentProgress = CalcRewardProgress();
    m_NextPresentSkinIndex = ChoosePresentSkin();
    // A won present is given now or stays AD_LOCK (unlocked by an advert in the shop); stored by
    // ApplyResult either way.
    if (m_NextPresentSkinIndex >= 0 && IsGetPresent())
        SetElement(m_ReleasedBallSkinList, m_NextPresentSkinIndex, State(E_SKIN_RELEASE_TYPE::AD_LOCK));
}

// Picked-up coins are worth 10 each, a boss level pays 100 more, and a base of 15 to 24 cycles
// with the level number.
int32_t UserDataManager::CalcRewardCoin(int32_t level) const {
    int64_t picked = PlayerHooks::TakeCollectedCoins ? PlayerHooks::TakeCollectedCoins() : 0;
    int64_t collected = picked * COINS_PER_PICKED_UP_COIN;
    int64_t boss = level % BOSS_LEVEL_INTERVAL == 0 ? BOSS_LEVEL_BONUS : 0;
    int64_t step = level % 2 != 0 ? (int64_t{level} + 29) / 4 : (int64_t{level} + 10) / 4;
    int64_t base = 15 + step % 10;
    return AddSaturated(0, collected + boss + base);
}

// A cycle end fills the gauge exactly. Before it, each level takes about an even share of what is
// missing, randomly up to 2 points more, but never more than is missing: after a skipped cycle end
// the share can be 0 while little is missing, and the extra points alone must not carry the
// gauge past full.
int32_t UserDataManager::CalcRewardProgress() const {
    int32_t missing = GAUGE_FULL - m_ResultPresentProgress;
    GaugePosition position = FindGaugePosition(m_CurrentLevel);
    if (position.cycleEnd == position.ordinaryLevels) return missing;
    int64_t levelsLeft = position.cycleEnd - position.ordinaryLevels + 1;
    auto share = static_cast<int32_t>(missing / levelsLeft);
    int32_t gain = engine::SharedRandom().Range(share, share + 3);
    return std::min(gain, missing);
}

// The first ball skin of the catalogue's present order that is still locked, else the lowest
// locked one; NO_PRESENT_SKIN when none is locked.
int32_t UserDataManager::ChoosePresentSkin() const {
    std::vector<int32_t> candidates = ChooseNotReleaseSkinIndexes(E_SKIN_TYPE::BALL);
    if (candidates.empty()) return NO_PRESENT_SKIN;
    if (const SkinManager* skins = SkinManager::GetInstance()) {
        for (int32_t index : skins->GetPresentSkinPriorityIndexes()) {
            if (std::binary_search(candidates.begin(), candidates.end(), index)) return index;
        }
    }
    return candidates.front();
}

void UserDataManager::MultiplyRewardCoin(int32_t rate) {
    m_CurrentLevelRewardCoin = AddSaturated(0, int64_t{m_CurrentLevelRewardCoin} * rate);
}

void UserDataManager::ConfirmGetPresent() {
    if (m_NextPresentSkinIndex < 0) {
        m_NextPresentSkinIndex = PRESENT_PAID_AS_COINS;
        return;
    }
    SetElement(m_ReleasedBallSkinList, m_NextPresentSkinIndex, State(E_SKIN_RELEASE_TYPE::RELEASE));
    SetSelectedSkinIndex(E_SKIN_TYPE::BALL, m_NextPresentSkinIndex);
    if (SkinManager* skins = SkinManager::GetInstance())
        skins->SetSkin(E_SKIN_TYPE::BALL, m_NextPresentSkinIndex);
    // The player has just been given something; the advert before the next level would spoil it.
    m_IsSkipInterstitial = true;
}

void UserDataManager::ApplyResult() {
    AddCoin(m_CurrentLevelRewardCoin);
    if (m_NextPresentSkinIndex == PRESENT_PAID_AS_COINS) AddCoin(Definition::PRESENT_COIN);
    m_ResultPresentProgress += m_CurrentLevelPresentProgress;
    if (m_ResultPresentProgress == GAUGE_FULL) m_ResultPresentProgress = 0;
    if (MissionManager* missions = MissionManager::GetInstance()) {
        missions->ApplyMission();
        AddCoin(missions->GetTotalRewardCoin());
    }
    Store().SetInt(RESULT_PRESENT_PROGRESS_KEY, m_ResultPresentProgress);
    SaveReleaseList(E_SKIN_TYPE::BALL);
}

// --- skins ---

engine::Int32List* UserDataManager::ReleaseList(E_SKIN_TYPE skinType) {
    return const_cast<engine::Int32List*>(std::as_const(*this).ReleaseList(skinType));
}

const engine::Int32List* UserDataManager::ReleaseList(E_SKIN_TYPE skinType) const {
    switch (skinType) {
        case E_SKIN_TYPE::BALL:
            return &m_ReleasedBallSkinList;
        case E_SKIN_TYPE::WALL:
            return &m_ReleasedWallSkinList;
        case E_SKIN_TYPE::THEME:
            return &m_ReleasedThemeSkinList;
    }
    return nullptr;
}

void UserDataManager::SaveReleaseList(E_SKIN_TYPE skinType) {
    static constexpr std::string_view KEYS[] = {RELEASED_BALL_SKIN_LIST_KEY, RELEASED_WALL_SKIN_LIST_KEY,
                                                RELEASED_THEME_SKIN_LIST_KEY};
    if (const engine::Int32List* list = ReleaseList(skinType))
        SettingsStoreUtil::SaveList(Store(), KEYS[static_cast<int>(skinType)], *list);
}

int32_t UserDataManager::GetSelectedSkinIndex(E_SKIN_TYPE skinType) const {
    switch (skinType) {
        case E_SKIN_TYPE::BALL:
            return m_SelectedBallSkinIndex;
        case E_SKIN_TYPE::WALL:
            return m_SelectedWallSkinIndex;
        case E_SKIN_TYPE::THEME:
            return m_SelectedThemeSkinIndex;
    }
    return 0;
}

void UserDataManager::SetSelectedSkinIndex(E_SKIN_TYPE skinType, int32_t index) {
    switch (skinType) {
        case E_SKIN_TYPE::BALL:
            m_SelectedBallSkinIndex = index;
            Store().SetInt(SELECTED_BALL_SKIN_INDEX_KEY, index);
            return;
        case E_SKIN_TYPE::WALL:
            m_SelectedWallSkinIndex = index;
            Store().SetInt(SELECTED_WALL_SKIN_INDEX_KEY, index);
            return;
        case E_SKIN_TYPE::THEME:
            m_SelectedThemeSkinIndex = index;
            Store().SetInt(SELECTED_THEME_SKIN_INDEX_KEY, index);
            return;
    }
}

E_SKIN_RELEASE_TYPE UserDataManager::GetSkinReleaseType(E_SKIN_TYPE skinType, int32_t index) const {
    const engine::Int32List* list = ReleaseList(skinType);
    if (!list) return E_SKIN_RELEASE_TYPE::NOT_RELEASE;
    if (index < 0 || index >= list->Count()) {
        engine::LogError("UserDataManager:GetSkinReleaseType: no skin ", index, " of kind ",
                         static_cast<int>(skinType));
        return E_SKIN_RELEASE_TYPE::NOT_RELEASE;
    }
    return static_cast<E_SKIN_RELEASE_TYPE>((*list)[static_cast<size_t>(index)]);
}

void UserDataManager::SetSkinRelease(E_SKIN_TYPE skinType, int32_t index, E_SKIN_RELEASE_TYPE releaseType) {
    engine::Int32List* list = ReleaseList(skinType);
    if (!list) return;
    if (index < 0 || index >= list->Count()) {
        engine::LogError("UserDataManager:SetSkinRelease: no skin ", index, " of kind ",
                         static_cast<int>(skinType));
        return;
    }
    SetElement(*list, index, State(releaseType));
    SaveReleaseList(skinType);
}

std::span<const int32_t> UserDataManager::GetReleaseStates(E_SKIN_TYPE skinType) const {
    const engine::Int32List* list = ReleaseList(skinType);
    return list ? list->Values() : std::span<const int32_t>();
}

std::vector<int32_t> UserDataManager::IndicesWhere(E_SKIN_TYPE skinType,
                                                   bool (*isWanted)(int32_t state)) const {
    std::vector<int32_t> indices;
    auto states = GetReleaseStates(skinType);
    for (size_t i = 0; i < states.size(); ++i) {
        if (isWanted(states[i])) indices.push_back(static_cast<int32_t>(i));
    }
    return indices;
}

std::vector<int32_t> UserDataManager::GetReleasedSkinIndices(E_SKIN_TYPE skinType) const {
    return IndicesWhere(skinType, IsReleased);
}

int32_t UserDataManager::CalcNumHaveSkins(E_SKIN_TYPE skinType) const {
    auto states = GetReleaseStates(skinType);
    return static_cast<int32_t>(std::count_if(states.begin(), states.end(), IsReleased));
}

std::vector<int32_t> UserDataManager::ChooseNotReleaseSkinIndexes(E_SKIN_TYPE skinType) const {
    return IndicesWhere(skinType, IsNotReleased);
}

bool UserDataManager::HasNotRelease(E_SKIN_TYPE skinType) const {
    auto states = GetReleaseStates(skinType);
    return std::any_of(states.begin(), states.end(), IsNotReleased);
}

std::vector<int32_t> UserDataManager::GetNotReleaseSkins() const {
    return IndicesWhere(E_SKIN_TYPE::BALL, IsNotOwned);
}

bool UserDataManager::CanGetSkin(E_SKIN_TYPE skinType) const {
    if (!ReleaseList(skinType)) return false;
    const SkinManager* skins = SkinManager::GetInstance();
    if (!skins) return false;
    int32_t have = CalcNumHaveSkins(skinType);
    if (have >= skins->GetNumSkin(skinType)) return false;
    return m_UserCoin >= skins->GetSkinPrice(have);
}

void UserDataManager::ReleaseAllSkinsDebug(E_SKIN_RELEASE_TYPE releaseType) {
    for (E_SKIN_TYPE skinType : {E_SKIN_TYPE::BALL, E_SKIN_TYPE::WALL, E_SKIN_TYPE::THEME}) {
        engine::Int32List& list = *ReleaseList(skinType);
        for (int32_t i = 0; i < list.Count(); ++i) SetElement(list, i, State(releaseType));
        SaveReleaseList(skinType);
    }
}

}  // namespace keldra

#pragma once
// A runtime with an in-memory store and the three player managers attached to one object, set up
// the way start-up does it: catalogue and mission setup handed over, the record loaded, the day's
// login recorded. Restart() is the next launch on the same store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Random.h"
#include "engine/store/RuntimeSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/player/MissionManager.h"
#include "game/player/PlayerHooks.h"
#include "game/player/SettingsStoreUtil.h"
#include "game/player/SkinListSetup.h"
#include "game/player/SkinManager.h"
#include "game/player/UserDataManager.h"

namespace keldra::testing {

// A value of either kind, as a table row of stored values holds it.
using StoredValue = std::variant<int32_t, std::string>;

inline void StoreValue(engine::SettingsStore& store, std::string_view key, const StoredValue& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        store.SetInt(key, *number);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

inline engine::DateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
    return engine::DateTime::FromParts(year, month, day, hour, minute).Value();
}

// A catalogue with `ball`, `theme` and `wall` skins named after their kind and index, and the
// prices 0, 100, 200, ... (one per skin of the longest list and one more).
inline std::shared_ptr<SkinListSetup> MakeCatalogue(int ball, int theme, int wall,
                                                    std::vector<int32_t> presentOrder = {}) {
    auto setup = std::make_shared<SkinListSetup>();
    for (int i = 0; i < ball; ++i)
        setup->m_BallSkinList.emplace_back("thumbs/ball_" + std::to_string(i),
                                           "skins/Ball" + std::to_string(i));
    for (int i = 0; i < theme; ++i)
        setup->m_ThemeSkinList.emplace_back("thumbs/theme_" + std::to_string(i),
                                            "materials/Theme" + std::to_string(i));
    for (int i = 0; i < wall; ++i) setup->m_WallSkinList.emplace_back("thumbs/wall_" + std::to_string(i), "");
    setup->m_PresentSkinPriorityIndexes = std::move(presentOrder);
    for (int i = 0; i <= std::max({ball, theme, wall}); ++i) setup->m_SkinPriceList.push_back(100 * i);
    return setup;
}

// Everything a test of the player record needs, usable as a fixture or one per table row.
class PlayerHarness {
public:
    static inline const engine::DateTime TODAY = At(2026, 3, 10, 9, 30);

    PlayerHarness() { engine::SharedRandom().Seed(7); }
    PlayerHarness(const PlayerHarness&) = delete;
    PlayerHarness& operator=(const PlayerHarness&) = delete;

    virtual ~PlayerHarness() {
        StopManagers();
        PlayerHooks::Reset();
        UserDataManager::forcePresent = false;
    }

    engine::SettingsStore& Store() { return engine::SettingsOf(m_Runtime); }
    UserDataManager& User() { return *UserDataManager::GetInstance(); }
    MissionManager& Missions() { return *MissionManager::GetInstance(); }
    SkinManager& Skins() { return *SkinManager::GetInstance(); }

    // One launch: attach, hand over the setups, load, log in.
    void Start(engine::DateTime now = TODAY) {
        auto& host = m_Runtime.GetScene().CreateObject("GameManager");
        host.AddComponent<SkinManager>().SetSkinListSetup(m_Catalogue);
        host.AddComponent<UserDataManager>();
        host.AddComponent<MissionManager>().MissionInitialize(m_MissionSetup);
        User().UserDataInitialize();
        User().Login(now);
    }

    // The game closes (nothing is written on quit) and starts again on the same store.
    void Restart(engine::DateTime now = TODAY) {
        StopManagers();
        Start(now);
    }

    // Starts a launch at `level`, as a store that was saved there.
    void StartAtLevel(int32_t level) {
        Store().SetInt(UserDataManager::CURRENT_STAGE_KEY, level);
        Start();
    }

    // One cleared level as the state machine runs it, the player declining the present.
    void ClearLevel(bool takePresent = false) {
        User().PrepareStartLevel();
        Missions().PrepareStartLevel(false);
        User().PrepareResult();
        User().AddLevel();
        if (takePresent && User().IsGetPresent()) User().ConfirmGetPresent();
        User().ApplyResult();
    }

    engine::Int32List StoredList(std::string_view key) {
        return SettingsStoreUtil::LoadList(Store(), key, engine::Int32List{});
    }

    std::vector<int32_t> States(E_SKIN_TYPE skinType) {
        auto states = User().GetReleaseStates(skinType);
        return {states.begin(), states.end()};
    }

    engine::Runtime m_Runtime;
    std::shared_ptr<SkinListSetup> m_Catalogue = MakeCatalogue(5, 4, 3);
    MissionSetup m_MissionSetup;

private:
    void StopManagers() {
        UserDataManager::DestroyInstance();
        MissionManager::DestroyInstance();
        SkinManager::DestroyInstance();
    }
};

class PlayerTest : public ::testing::Test, public PlayerHarness {};

}  // namespace keldra::testing

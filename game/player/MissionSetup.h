#pragma once
// Targets and coin rewards of the three daily missions: a data asset. The defaults below are the
// game's own values and what a field left out of the file keeps.
//
//   {"m_LevelClearMax": 5, "m_PressGoalMax": 8, "m_NoRetryMax": 10,
//    "m_LevelClearReward": 150, "m_PressGoalReward": 50, "m_NoRetryReward": 250}
#include <cstdint>
#include <filesystem>

#include "engine/core/Result.h"
#include "engine/core/Template.h"

namespace keldra {

struct MissionSetup {
    int32_t m_LevelClearMax = 5;       // levels to clear
    int32_t m_PressGoalMax = 8;        // goals to press
    int32_t m_NoRetryMax = 10;         // levels to clear without a retry
    int32_t m_LevelClearReward = 150;  // coins
    int32_t m_PressGoalReward = 50;    // coins
    int32_t m_NoRetryReward = 250;     // coins

    bool operator==(const MissionSetup&) const = default;

    // As a data asset named by content fields (see engine/core/Template.h).
    static engine::Result<MissionSetup> ParseAsset(const engine::JsonValue& json,
                                                   const engine::AssetSource& source);
};

// Unknown fields, values that are not whole numbers and negative values are errors naming the
// file and the field. `file` only labels the errors.
engine::Result<MissionSetup> ParseMissionSetup(const engine::JsonValue& json);
engine::Result<MissionSetup> LoadMissionSetup(const std::filesystem::path& file);

}  // namespace keldra

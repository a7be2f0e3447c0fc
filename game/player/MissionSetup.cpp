/*
 * Builds a MissionSetup from JSON, starting from the struct's defaults and overwriting the fields
 * that are present. LoadMissionSetup and ParseAsset both end in ParseMissionSetup, so a file and a
 * content asset obey the same checks.
 */
#include "game/player/MissionSetup.h"

#include <string_view>

#include "game/player/AssetFields.h"

namespace keldra {
namespace {

engine::Status ReadCount(AssetObject& object, std::string_view name, int32_t& out) {
    if (engine::Status status = object.ReadOptional(name, out); !status) return status;
    // Zero passes; a target of 0 is reached by the first attempt that is booked.
    if (out < 0) return object.Context(name).Fail("must be 0 or more, got " + std::to_string(out));
    return engine::Status::Ok();
}

}  // namespace

engine::Result<MissionSetup> ParseMissionSetup(const engine::JsonValue& json) {
    auto object = AssetObject::Open(json);
    if (!object) return object.GetError();
    MissionSetup setup;
    // Each name is paired with its member, so {"m_NoRetryMax": 3} changes that one to 3 and keeps
    // the other five. A new field needs an entry here, or CheckNoOtherFields rejects files that
    // use it.
    for (auto [name, field] : {std::pair{"m_LevelClearMax", &MissionSetup::m_LevelClearMax},
                               std::pair{"m_PressGoalMax", &MissionSetup::m_PressGoalMax},
                               std::pair{"m_NoRetryMax", &MissionSetup::m_NoRetryMax},
                               std::pair{"m_LevelClearReward", &MissionSetup::m_LevelClearReward},
                               std::pair{"m_PressGoalReward", &MissionSetup::m_PressGoalReward},
                               std::pair{"m_NoRetryReward", &MissionSetup::m_NoRetryReward}}) {
        if (engine::Status status = ReadCount(object.Value(), name, setup.*field); !status)
            return status.GetError();
    }
    if (engine::Status status = object->CheckNoOtherFields(); !status) return status.GetError();
    return setup;
}

engine::Result<MissionSetup> LoadMissionSetup(const std::filesystem::path& file) {
    auto json = ReadAssetJson(file);
    if (!json) return json.GetError();
    return ParseMissionSetup(json->Root());
}

engine::Result<MissionSetup> MissionSetup::ParseAsset(const engine::JsonValue& json,
                                                      const engine::AssetSource&) {
    return ParseMissionSetup(json);
}

}  // namespace keldra

/*
 * Parses stage lists and maps level numbers to templates, captions and worlds. Template lookup
 * takes boss levels from their own list and sends the others through CalcStageIndex, which closes
 * the gaps the boss levels leave, into the two ordinary lists joined end to end. Template and
 * world lookups count levels from 0, but captions count from 1.
 */
#include "game/stage/AssetManager.h"

namespace keldra {

engine::Result<StageListSetup> StageListSetup::ParseAsset(const engine::JsonValue& json,
                                                          const engine::AssetSource& source) {
    if (engine::Status status = json.ExpectObject("an object with \"m_StageList\""); !status)
        return status.GetError();
    // A misspelt key is an error here, not silently ignored.
    if (engine::Status known = json.CheckKeys({"m_StageList"}); !known) return known.GetError();
    StageListSetup setup;
    if (auto list = json.Find("m_StageList")) {
        engine::ParseContext context = source.Field("m_StageList");
        auto stages = engine::FieldCodec<std::vector<engine::TemplatePtr>>::Parse(*list, context);
        if (!stages) return stages.GetError();
        setup.m_StageList = stages.Value()(engine::InstanceContext{});
    }
    // A missing key and an empty array both end here, so a parsed list has at least one stage.
    if (setup.m_StageList.empty())
        return engine::Error{source.file + ": m_StageList: a stage list needs a stage"};
    return setup;
}

namespace {
// Remainder with the sign of the dividend; stage indices are never negative in play, and a
// negative one must not index out of a list.
int PositiveModulo(int value, int divisor) {
    int remainder = value % divisor;
    // The result lies between 0 and divisor - 1 for a positive divisor: -1 with divisor 5 gives
    // -1, then 4.
    return remainder < 0 ? remainder + divisor : remainder;
}
}  // namespace

engine::TemplatePtr AssetManager::GetStageTemplate(int index) const {
    // The boss test is on the literal 6, whatever interval the data stores.
    if (index % 6 == 5) {
        // Index 5 takes boss 0 and index 11 boss 1, wrapping round after the last. Without bosses
        // the result is null, with no ordinary stage in its place.
        size_t bosses = ListSize(m_BossStageListSetup);
        if (bosses == 0) return nullptr;
        return m_BossStageListSetup
            ->m_StageList[static_cast<size_t>(PositiveModulo(index / 6, static_cast<int>(bosses)))];
    }
    int total = GetNumStageAll();
    if (total == 0) return nullptr;
    int k = CalcStageIndex(index);
    size_t first = ListSize(m_StageListSetup);
    // Positions past the first list continue in the after list: with 4 stages in the first, k = 5
    // is the after list's entry 1. Since k is below the total, the list it falls in exists.
    if (static_cast<size_t>(k) < first) return m_StageListSetup->m_StageList[static_cast<size_t>(k)];
    return m_StageListSetupAfter->m_StageList[static_cast<size_t>(k) - first];
}

int AssetManager::CalcStageIndex(int index) const {
    int total = GetNumStageAll();
    if (total == 0 || bossInterbal == 0) return 0;
    // Subtracts the boss levels already passed. With an interval of 6 and 10 stages, index 4 gives
    // 4 and index 6 gives 5, so no stage is skipped across the boss at index 5.
    return PositiveModulo(index - index / bossInterbal, total);
}

std::string AssetManager::GetStageTex(int stageNumber) const {
    if (bossInterbal == 0) return "Level " + std::to_string(stageNumber);
    int bosses = stageNumber / bossInterbal;
    // With an interval of 6, level 6 is "Boss 1" and level 7 is "Level 6", since bosses don't use
    // up ordinary numbers.
    if (stageNumber == bossInterbal * bosses) return "Boss " + std::to_string(bosses);
    return "Level " + std::to_string(stageNumber - bosses);
}

int AssetManager::GetNumStageAll() const {
    return static_cast<int>(ListSize(m_StageListSetup) + ListSize(m_StageListSetupAfter));
}

int AssetManager::GetNowWorld(int index) const {
    // A world spans three boss intervals: with 6, indices 0 to 17 are world 0 and 18 begins world
    // 1.
    return bossInterbal == 0 ? 0 : (index / bossInterbal) / 3;
}

}  // namespace keldra

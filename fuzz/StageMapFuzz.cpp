// Stage maps saved by the level editor, converted with the shipped object types and then read
// as the stage template they become: each step either succeeds or fails naming the map.
#include <cstdlib>

#include "engine/core/Template.h"
#include "fuzz/support/GameContent.h"
#include "fuzz/support/Harness.h"
#include "game/stage/importer/StageTypes.h"
#include "game/stage/importer/TiledStageLoader.h"

namespace {

const keldra::StageTypes& ShippedTypes() {
    static const keldra::StageTypes types = [] {
        auto& runtime = keldra::fuzz::GameRuntime();
        auto loaded =
            keldra::StageTypes::Load(runtime.ContentRoot() / keldra::STAGE_TYPES_FILE, "types.json");
        keldra::fuzz::Require(loaded.IsOk(), "the shipped stage types load",
                              loaded ? "" : loaded.ErrorMessage());
        return std::move(loaded.Value());
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace keldra;
    const std::string fileLabel = "fuzz/stage.tmj";
    auto converted = ConvertTiledStage(fuzz::AsText(data, size), fileLabel, ShippedTypes());
    if (!converted) {
        fuzz::RequireCleanError(converted.ErrorMessage(), fileLabel);
        return 0;
    }
    auto stage = fuzz::GameRuntime().Templates().Parse(converted.Value(), fileLabel);
    if (!stage) fuzz::RequireCleanError(stage.ErrorMessage(), fileLabel);
    return 0;
}

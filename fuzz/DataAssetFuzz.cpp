// The small data assets designers edit (stage lists, stage solutions, the skin and mission
// setups, sound banks), read by every asset type in turn as if it were that type's file: each
// read either succeeds or fails with an error naming the file, and never throws or crashes.
#include "engine/core/Json.h"
#include "fuzz/support/GameContent.h"
#include "fuzz/support/Harness.h"
#include "game/core/AudioSystem.h"
#include "game/player/MissionSetup.h"
#include "game/player/SkinListSetup.h"
#include "game/stage/AssetManager.h"
#include "game/stage/bench/StageSolution.h"

namespace {

template <class Asset>
void ReadAs(const keldra::engine::JsonDocument& document, const keldra::engine::AssetSource& source) {
    auto asset = Asset::ParseAsset(document.Root(), source);
    if (!asset) keldra::fuzz::RequireCleanError(asset.ErrorMessage(), source.file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace keldra;
    const std::string fileLabel = "fuzz/asset.json";
    auto document = engine::ParseJson(fuzz::AsText(data, size), fileLabel);
    if (!document) {
        fuzz::RequireCleanError(document.ErrorMessage(), fileLabel);
        return 0;
    }
    const engine::AssetSource source{"asset", fileLabel, &fuzz::GameRuntime().Templates()};
    ReadAs<StageListSetup>(document.Value(), source);
    ReadAs<StageSolution>(document.Value(), source);
    ReadAs<SkinListSetup>(document.Value(), source);
    ReadAs<MissionSetup>(document.Value(), source);
    ReadAs<AudioBank>(document.Value(), source);
    return 0;
}

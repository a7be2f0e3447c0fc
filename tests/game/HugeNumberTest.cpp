// A number too large for a double ("1e400") used to abort the program from inside the JSON
// library in every reader that only expected syntax errors. Each reader of outside data meets
// one here and must answer with an error naming its file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Template.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Material.h"
#include "game/core/AudioSystem.h"
#include "game/player/MissionSetup.h"
#include "game/player/SkinListSetup.h"
#include "game/stage/importer/StageTypes.h"
#include "game/stage/importer/TiledMap.h"
#include "support/TempFolder.h"

namespace keldra {
namespace {

using keldra::testing::TempFolder;
using ::testing::HasSubstr;

// Runs one table of readers: each row's text is written to its file, the reader is called, and the
// message must name both the file and the number. A new reader of outside data is covered by
// adding a row.
TEST(HugeNumberTest, EveryReaderRefusesANumberTooLargeForADoubleWithItsFileName) {
    TempFolder content;
    engine::TagsAndLayers names;
    // Created while the folder is still empty, which works because the rows' files are read at
    // Load, not here.
    engine::TemplateLibrary templates(content.Path(), names);
    struct Row {
        const char* file;  // under the content folder
        const char* text;
        std::function<std::string()> load;  // the error message, or "" when it loaded
    };
    // Fits any result type that converts to bool and has ErrorMessage(). A reader that accepts the
    // number yields "", which then fails both checks below.
    auto error = [](const auto& result) { return result ? std::string() : result.ErrorMessage(); };
    // ReadTiledMap takes the text instead of a path, so its row reads the file first and passes
    // the name separately.
    auto text = [&](const char* file) { return keldra::testing::ReadBytes(content / file); };
    // 1e400 is valid JSON syntax, but the largest double is about 1.8e308, so the failure comes
    // from converting the number. The lambdas capture by reference and run in the loop below,
    // after their file has been written.
    const Row rows[] = {
        {"scripts/s.json", R"([{"frame": 1e400}])",
         [&] { return error(engine::LoadInputScript(content / "scripts/s.json")); }},
        {"prefabs/Thorn.json", R"({"name": "Thorn", "position": [1e400, 0]})",
         [&] { return error(templates.Load("prefabs/Thorn")); }},
        {"scenes/Main.json", R"({"objects": [{"name": "A", "scale": 1e400}]})",
         [&] { return error(templates.Load("scenes/Main")); }},
        {"sounds/banks/se_hit.json", R"({"volume": 1e400})",
         [&] { return error(templates.LoadAsset<AudioBank>("sounds/banks/se_hit")); }},
        {"stages/stage_001.tmj", R"({"width": 1e400})",
         [&] { return error(ReadTiledMap(text("stages/stage_001.tmj"), "stages/stage_001.tmj")); }},
        {"stages/types.json", R"({"types": {"Spike": {"size": 1e400}}})",
         [&] { return error(StageTypes::Load(content / "stages/types.json", "stages/types.json")); }},
        {"physics.json", R"({"gravity": [0, 1e400]})",
         [&] {
             return error(engine::PhysicsSettings::Load(content / "physics.json", "physics.json", names));
         }},
        {"materials/Wall.json", R"({"colors": {"_Color": [1e400, 0, 0]}})",
         [&] { return error(engine::MaterialLibrary(content.Path()).Load("Wall")); }},
        {"anim/Goal.json", R"({"clips": [{"name": "Press", "length": 1e400}]})",
         [&] { return error(engine::AnimationLibrary(content.Path()).LoadClips("anim/Goal")); }},
        {"skins/skins.json", R"({"m_BallSkins": [{"price": 1e400}]})",
         [&] { return error(LoadSkinListSetup(content / "skins/skins.json")); }},
        {"player/missions.json", R"({"m_PressGoalMax": 1e400})",
         [&] { return error(LoadMissionSetup(content / "player/missions.json")); }},
    };
    for (const Row& row : rows) {
        content.Write(row.file, row.text);
        std::string message = row.load();
        // A substring, since a reader given a full path may report all of it. Readers called
        // without the extension, such as "prefabs/Thorn", must still name the .json file.
        EXPECT_THAT(message, HasSubstr(row.file)) << row.file;
        // This is the JSON library's own wording. It shows that the number caused the refusal, not
        // a missing file or field, and it has to be adapted if the library changes its text.
        EXPECT_THAT(message, HasSubstr("number overflow parsing '1e400'")) << row.file;
    }
}

}  // namespace
}  // namespace keldra

#pragma once
// Stage files are maps made in the level editor (its JSON map format, .tmj), so a designer
// places a stage's spring, goals, walls and gimmicks by hand: object layers of points,
// rectangles, ellipses and polylines whose type names what each one is. This loader turns such
// a map into our stage template JSON, with each object an instance of its prefab placed in
// world units, its custom properties written into the prefab's fields and the stage root
// given its components, as content/stages/types.json says. content/stages/README.md is the
// designer's guide to the scale, the object types and their properties.
//
// Registered with the template library, it makes "stages/stage_003" load from
// content/stages/stage_003.tmj when there is no .json of that name.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"
#include "game/stage/importer/StageTypes.h"

namespace keldra {

// Where the object types live, inside the content folder.
inline constexpr std::string_view STAGE_TYPES_FILE = "stages/types.json";

// Turns the text of a stage map into stage template JSON. `label`
// ("content/stages/stage_003.tmj") begins every error, followed by the object and the field.
engine::Result<nlohmann::json> ConvertTiledStage(std::string_view text, const std::string& label,
                                                 const StageTypes& types);

// Registers the converter for ".tmj" files with engine::TemplateLibrary. The object types are
// read from STAGE_TYPES_FILE under the loading library's content folder when its first map is
// converted (and again at its next map while they fail to load).
void RegisterTiledStageFormat();

}  // namespace keldra

#pragma once
// Loads clip files and animator controllers from content/ and keeps them, like the template
// library does for templates ("anim/Door" is content/anim/Door.json). Everything is checked
// at load: a file with an unknown key, component, property, parameter, state or clip, a key
// out of order or a value of the wrong type fails with the file, where in it, and what.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Registry.h"
#include "engine/core/Result.h"

namespace keldra::engine {

class AnimationLibrary {
public:
    explicit AnimationLibrary(std::filesystem::path contentRoot,
                              const AnimationBindings& bindings = AnimationBindings::Global(),
                              const ComponentRegistry& registry = ComponentRegistry::Global());

    Result<ClipSetPtr> LoadClips(std::string_view name);
    Result<ControllerPtr> LoadController(std::string_view name);
    // Files that are not on disk (tests, tools); `label` names them in errors. A controller's
    // "clips" are still loaded by name.
    Result<ClipSetPtr> ParseClips(std::string_view text, std::string_view label);
    Result<ControllerPtr> ParseController(std::string_view text, std::string_view label);

    const std::filesystem::path& ContentRoot() const { return m_ContentRoot; }
    void Clear();

private:
    Result<nlohmann::json> ReadJson(std::string_view name, const std::string& label) const;

    std::filesystem::path m_ContentRoot;
    const AnimationBindings* m_Bindings;
    const ComponentRegistry* m_Registry;
    std::map<std::string, ClipSetPtr, std::less<>> m_Clips;
    std::map<std::string, ControllerPtr, std::less<>> m_Controllers;
};

}  // namespace keldra::engine

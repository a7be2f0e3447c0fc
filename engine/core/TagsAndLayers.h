#pragma once
// The project's named tags and 32 named layers, read from content/project.json so designers
// and code agree on names ("Drawable" is a layer index to the physics, a name to everyone else).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace keldra::engine {

class JsonValue;

class TagsAndLayers {
public:
    static constexpr int LAYER_COUNT = 32;

    TagsAndLayers();

    // -1 when no layer has this name.
    int LayerIndex(std::string_view name) const;
    const std::string& LayerName(int index) const;
    void SetLayerName(int index, std::string name);
    // Bit mask of the named layers; unknown names add nothing.
    uint32_t LayerMask(std::initializer_list<std::string_view> names) const;

    bool HasTag(std::string_view tag) const;
    void AddTag(std::string tag);
    const std::vector<std::string>& Tags() const { return m_Tags; }

    // {"tags": [...], "layers": {"8": "Drawable", ...}}; names add to the built-in ones.
    Status Load(const JsonValue& project);

private:
    std::vector<std::string> m_Tags;
    std::array<std::string, LAYER_COUNT> m_Layers;
};

}  // namespace keldra::engine

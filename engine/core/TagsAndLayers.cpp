#include "engine/core/TagsAndLayers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace keldra::engine {

TagsAndLayers::TagsAndLayers() : m_Tags{"Untagged", "Player", "Finish", "MainCamera"} {
    m_Layers[0] = "Default";
    m_Layers[1] = "TransparentFX";
    m_Layers[2] = "Ignore Raycast";
    m_Layers[4] = "Water";
    m_Layers[5] = "UI";
}

int TagsAndLayers::LayerIndex(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (m_Layers[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& TagsAndLayers::LayerName(int index) const {
    static const std::string none;
    return index >= 0 && index < LAYER_COUNT ? m_Layers[static_cast<size_t>(index)] : none;
}

void TagsAndLayers::SetLayerName(int index, std::string name) {
    if (index >= 0 && index < LAYER_COUNT) m_Layers[static_cast<size_t>(index)] = std::move(name);
}

uint32_t TagsAndLayers::LayerMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int index = LayerIndex(name);
        if (index >= 0) mask |= 1u << index;
    }
    return mask;
}

bool TagsAndLayers::HasTag(std::string_view tag) const {
    return std::find(m_Tags.begin(), m_Tags.end(), tag) != m_Tags.end();
}

void TagsAndLayers::AddTag(std::string tag) {
    if (!HasTag(tag)) m_Tags.push_back(std::move(tag));
}

Status TagsAndLayers::Load(const nlohmann::json& project, std::string_view file) {
    auto fail = [&](const std::string& what) { return Error{std::string(file) + ": " + what}; };
    if (!project.is_object()) return fail("expected an object");
    if (project.contains("tags")) {
        const auto& tags = project["tags"];
        if (!tags.is_array()) return fail("tags: expected a list of names");
        for (const auto& tag : tags) {
            if (!tag.is_string()) return fail("tags: every tag is a name");
            AddTag(tag.get<std::string>());
        }
    }
    if (project.contains("layers")) {
        const auto& layers = project["layers"];
        if (!layers.is_object()) return fail("layers: expected an object of index to name");
        for (const auto& [key, value] : layers.items()) {
            int index = -1;
            try {
                size_t used = 0;
                index = std::stoi(key, &used);
                if (used != key.size()) index = -1;
            } catch (...) {
                index = -1;
            }
            if (index < 0 || index >= LAYER_COUNT)
                return fail("layers: '" + key + "' is not a layer index 0..31");
            if (!value.is_string()) return fail("layers/" + key + ": expected a name");
            SetLayerName(index, value.get<std::string>());
        }
    }
    return {};
}

}  // namespace keldra::engine

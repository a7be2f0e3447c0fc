/*
 * Keeps the tag list and the 32 layer names, starting from built-in ones and adding those of the
 * project settings. Load feeds AddTag and SetLayerName, so later lookups by name or index see both
 * sets. Lookups are linear scans, and unnamed layer slots are held as empty strings.
 */
#include "engine/core/TagsAndLayers.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Json.h"

namespace keldra::engine {

TagsAndLayers::TagsAndLayers() : m_Tags{"Untagged", "Player", "Finish", "MainCamera"} {
    m_Layers[0] = "Default";
    m_Layers[1] = "TransparentFX";
    m_Layers[2] = "Ignore Raycast";
    m_Layers[4] = "Water";
    m_Layers[5] = "UI";
}

int TagsAndLayers::LayerIndex(std::string_view name) const {
    // Unnamed slots are empty strings, so without this test an empty name would match the first of
    // them, slot 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (m_Layers[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& TagsAndLayers::LayerName(int index) const {
    // Static because the result is a reference, which must outlive the call.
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
        // Unsigned, so that layer 31 can be shifted too. "Default" and "UI" give 1 | 32 = 33.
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

// Settings are applied as they are read, so an error leaves the earlier ones in place.
Status TagsAndLayers::Load(const JsonValue& project) {
    if (Status status = project.ExpectObject(); !status) return status;
    if (Status known = project.CheckKeys({"tags", "layers"}, "setting"); !known) return known;
    if (auto tags = project.Find("tags")) {
        auto list = tags->List();
        if (!list) return list.GetError();
        for (const JsonValue& tag : list.Value()) {
            auto name = tag.Text();
            if (!name) return name.GetError();
            AddTag(std::move(name.Value()));
        }
    }
    if (auto layers = project.Find("layers")) {
        if (Status status = layers->ExpectObject("an object of index to name"); !status) return status;
        for (const auto& [key, value] : layers->Members()) {
            int index = -1;
            auto [end, problem] = std::from_chars(key.data(), key.data() + key.size(), index);
            // from_chars stops at the first character that is no digit, so the end is compared as
            // well: "8x" would otherwise pass as 8.
            if (problem != std::errc() || end != key.data() + key.size() || index < 0 || index >= LAYER_COUNT)
                return layers->Fail("'" + key + "' is not a layer index 0..31");
            auto name = value.Text();
            if (!name) return name.GetError();
            SetLayerName(index, std::move(name.Value()));
        }
    }
    return {};
}

}  // namespace keldra::engine

#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Template.h"

namespace keldra::engine {

namespace {
// A settings file is a few lines; anything far larger is not one.
constexpr std::uintmax_t MAX_SETTINGS_FILE_BYTES = 1 << 20;

std::vector<std::string> LayerNames(const TagsAndLayers& names) {
    std::vector<std::string> known;
    for (int i = 0; i < TagsAndLayers::LAYER_COUNT; ++i) {
        if (!names.LayerName(i).empty()) known.push_back(names.LayerName(i));
    }
    return known;
}

Error UnknownName(std::string_view file, const std::string& field, std::string_view what,
                  const std::string& name, const std::vector<std::string>& known) {
    std::string message =
        std::string(file) + ": " + field + ": unknown " + std::string(what) + " '" + name + "'";
    return Error{message + DidYouMean(name, known)};
}

Result<int> ParseIterations(const nlohmann::json& json, std::string_view file, const std::string& field) {
    if (!json.is_number_integer() || json.get<int64_t>() < 1 ||
        json.get<int64_t>() > PhysicsSettings::MAX_ITERATIONS)
        return Error{std::string(file) + ": " + field + ": expected a whole number from 1 to " +
                     std::to_string(PhysicsSettings::MAX_ITERATIONS)};
    return static_cast<int>(json.get<int64_t>());
}

Status ParseMatrix(const nlohmann::json& json, std::string_view file, const TagsAndLayers& names,
                   PhysicsSettings& settings) {
    if (!json.is_object())
        return Error{std::string(file) + ": collisionMatrix: expected an object of layer lists"};
    const std::vector<std::string> known = LayerNames(names);
    // Each listed row says what its layer accepts; the pair collides when both accept.
    std::array<uint32_t, PhysicsSettings::LAYER_COUNT> accepts{};
    accepts.fill(0xFFFFFFFFu);
    for (const auto& [rowName, list] : json.items()) {
        const std::string field = "collisionMatrix/" + rowName;
        int row = names.LayerIndex(rowName);
        if (row < 0) return UnknownName(file, "collisionMatrix", "layer", rowName, known);
        if (!list.is_array())
            return Error{std::string(file) + ": " + field + ": expected a list of layer names"};
        uint32_t mask = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string itemField = field + "[" + std::to_string(i) + "]";
            if (!list[i].is_string())
                return Error{std::string(file) + ": " + itemField + ": expected a layer name"};
            const std::string& name = list[i].get_ref<const std::string&>();
            int layer = names.LayerIndex(name);
            if (layer < 0) return UnknownName(file, itemField, "layer", name, known);
            mask |= 1u << layer;
        }
        accepts[static_cast<size_t>(row)] = mask;
    }
    for (int a = 0; a < PhysicsSettings::LAYER_COUNT; ++a) {
        for (int b = 0; b < PhysicsSettings::LAYER_COUNT; ++b) {
            bool collide =
                (accepts[static_cast<size_t>(a)] >> b & 1u) && (accepts[static_cast<size_t>(b)] >> a & 1u);
            settings.SetLayersCollide(a, b, collide);
        }
    }
    return {};
}
}  // namespace

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
    return (collisionMasks[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return;
    auto set = [collide](uint32_t& mask, int bit) {
        mask = collide ? mask | 1u << bit : mask & ~(1u << bit);
    };
    set(collisionMasks[static_cast<size_t>(a)], b);
    set(collisionMasks[static_cast<size_t>(b)], a);
}

Result<std::array<PhysicsSettings::Filter, PhysicsSettings::LAYER_COUNT>> PhysicsSettings::Filters() const {
    // Two layers with the same row collide with exactly the same layers (the matrix is
    // symmetric), so they are interchangeable and can share one category bit.
    std::array<int, LAYER_COUNT> group{};
    std::vector<uint32_t> groupRows;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        uint32_t row = collisionMasks[static_cast<size_t>(layer)];
        size_t found = 0;
        while (found < groupRows.size() && groupRows[found] != row) ++found;
        if (found == groupRows.size()) {
            if (groupRows.size() == MAX_LAYER_GROUPS)
                return Error{"collisionMatrix: more than " + std::to_string(MAX_LAYER_GROUPS) +
                             " layers collide differently; Box2D filters only that many groups"};
            groupRows.push_back(row);
        }
        group[static_cast<size_t>(layer)] = static_cast<int>(found);
    }
    std::array<Filter, LAYER_COUNT> filters{};
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        Filter& filter = filters[static_cast<size_t>(layer)];
        filter.categoryBits = static_cast<uint16_t>(1u << group[static_cast<size_t>(layer)]);
        filter.maskBits = 0;
        for (int other = 0; other < LAYER_COUNT; ++other) {
            if (LayersCollide(layer, other))
                filter.maskBits =
                    static_cast<uint16_t>(filter.maskBits | 1u << group[static_cast<size_t>(other)]);
        }
    }
    return filters;
}

Result<PhysicsSettings> PhysicsSettings::Parse(const nlohmann::json& json, std::string_view file,
                                               const TagsAndLayers& names) {
    if (!json.is_object()) return Error{std::string(file) + ": expected an object"};
    static const std::vector<std::string> KEYS = {"gravity", "velocityIterations", "positionIterations",
                                                  "collisionMatrix"};
    PhysicsSettings settings;
    for (const auto& [key, value] : json.items()) {
        if (key == "gravity") {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
                return Error{std::string(file) + ": gravity: expected [x, y] in metres per second squared"};
            settings.gravity = {value[0].get<float>(), value[1].get<float>()};
        } else if (key == "velocityIterations" || key == "positionIterations") {
            auto iterations = ParseIterations(value, file, key);
            if (!iterations) return iterations.GetError();
            (key == "velocityIterations" ? settings.velocityIterations : settings.positionIterations) =
                *iterations;
        } else if (key == "collisionMatrix") {
            if (Status status = ParseMatrix(value, file, names, settings); !status) return status.GetError();
        } else {
            return UnknownName(file, key, "setting", key, KEYS);
        }
    }
    if (auto filters = settings.Filters(); !filters)
        return Error{std::string(file) + ": " + filters.ErrorMessage()};
    return settings;
}

Result<PhysicsSettings> PhysicsSettings::Load(const std::filesystem::path& path, std::string_view file,
                                              const TagsAndLayers& names) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{std::string(file) + ": cannot read the file"};
    if (size > MAX_SETTINGS_FILE_BYTES) return Error{std::string(file) + ": too large for a settings file"};
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    auto document = ParseJson(text.str(), std::string(file), MAX_SETTINGS_FILE_BYTES);
    if (!document) return document.GetError();
    return Parse(document->Raw(), file, names);
}

}  // namespace keldra::engine

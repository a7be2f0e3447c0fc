#include "game/player/AssetFields.h"

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace keldra {

engine::Result<nlohmann::json> ReadAssetJson(const std::filesystem::path& file) {
    std::string label = file.generic_string();
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error) return engine::Error{label + ": cannot be read (" + error.message() + ")"};
    if (size > MAX_ASSET_FILE_BYTES)
        return engine::Error{label + ": " + std::to_string(size) + " bytes is too large for a data asset"};
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return engine::Error{label + ": cannot be opened"};
    std::ostringstream text;
    text << stream.rdbuf();
    auto document = engine::ParseJson(text.str(), label, MAX_ASSET_FILE_BYTES);
    if (!document) return document.GetError();
    return document->Raw();
}

engine::Result<AssetObject> AssetObject::Open(const nlohmann::json& json, std::string file,
                                              std::string location) {
    if (!json.is_object()) {
        engine::ParseContext context{file, location.empty() ? "root" : location, nullptr, nullptr};
        return context.Fail(std::string("expected an object, got ") + engine::JsonTypeName(json));
    }
    return AssetObject(json, std::move(file), std::move(location));
}

engine::Status AssetObject::CheckNoOtherFields() const {
    for (const auto& [name, value] : m_Json->items()) {
        if (m_Known.contains(name)) continue;
        std::string known;
        for (const std::string& field : m_Known) known += (known.empty() ? "" : ", ") + field;
        return Context(name).Fail("unknown field (expected one of " + known + ")");
    }
    return engine::Status::Ok();
}

engine::ParseContext AssetObject::Context(std::string_view name) const {
    std::string location = m_Location.empty() ? std::string(name) : m_Location + "/" + std::string(name);
    return engine::ParseContext{m_File, std::move(location), nullptr, nullptr};
}

}  // namespace keldra

/*
 * Loads asset files as JSON and checks their objects strictly. ReadAssetJson yields the document,
 * AssetObject::Open wraps one object of it, the header's read templates fill m_Known, and
 * CheckNoOtherFields compares the object's keys with that set.
 */
#include "game/player/AssetFields.h"

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace keldra {

engine::Result<engine::JsonDocument> ReadAssetJson(const std::filesystem::path& file) {
    std::string label = file.generic_string();
    std::error_code error;
    // The error_code overload reports a missing file as an error value instead of throwing.
    auto size = std::filesystem::file_size(file, error);
    if (error) return engine::Error{label + ": cannot be read (" + error.message() + ")"};
    if (size > MAX_ASSET_FILE_BYTES)
        return engine::Error{label + ": " + std::to_string(size) + " bytes is too large for a data asset"};
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return engine::Error{label + ": cannot be opened"};
    std::ostringstream text;
    text << stream.rdbuf();
    return engine::ParseJson(text.str(), label, MAX_ASSET_FILE_BYTES);
}

engine::Result<AssetObject> AssetObject::Open(const engine::JsonValue& json) {
    if (!json.IsObject()) {
        engine::ParseContext context{json.File(), json.Path().empty() ? "root" : json.Path(), nullptr,
                                     nullptr};
        return context.Fail(std::string("expected an object, got ") + json.KindName());
    }
    return AssetObject(json);
}

// Call it after the last read, because a field not yet read counts as unknown. An optional field
// that was absent is still recorded, so it appears among the expected names.
engine::Status AssetObject::CheckNoOtherFields() const {
    for (const std::string& name : m_Json.Keys()) {
        if (m_Known.contains(name)) continue;
        std::string known;
        for (const std::string& field : m_Known) known += (known.empty() ? "" : ", ") + field;
        return Context(name).Fail("unknown field (expected one of " + known + ")");
    }
    return engine::Status::Ok();
}

engine::ParseContext AssetObject::Context(std::string_view name) const {
    const std::string& at = m_Json.Path();
    // A root field is labelled by its name alone, without a leading slash.
    std::string location = at.empty() ? std::string(name) : at + "/" + std::string(name);
    return engine::ParseContext{m_Json.File(), std::move(location), nullptr, nullptr};
}

}  // namespace keldra

#pragma once
// Reading the small JSON data assets of the player subsystem (skin list, mission setup) field by
// field with the engine's field codecs, so a bad file fails like a bad template does, naming the
// file, the place and the field:
//   content/player/SkinListSetup.json: m_BallSkinList[2]/m_Template: expected text, got number
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace keldra {

// Data assets are a few kilobytes; anything far larger is not one.
inline constexpr size_t MAX_ASSET_FILE_BYTES = 1024 * 1024;

// The parsed JSON of a file, or an error naming the file.
engine::Result<engine::JsonDocument> ReadAssetJson(const std::filesystem::path& file);

// One JSON object of an asset. Reading a field marks it as known; CheckNoOtherFields then
// rejects whatever was not read (a misspelt field is an error, never silently ignored).
class AssetObject {
public:
    // Fails when `json` is not an object.
    static engine::Result<AssetObject> Open(const engine::JsonValue& json);

    // A field that must be present.
    template <class V>
    engine::Status Read(std::string_view name, V& out) {
        if (!m_Json.Has(name)) return Context(name).Fail("missing field");
        return ReadOptional(name, out);
    }
    // A field that may be left out; `out` keeps its value then.
    template <class V>
    engine::Status ReadOptional(std::string_view name, V& out) {
        m_Known.emplace(name);
        auto found = m_Json.Find(name);
        if (!found) return engine::Status::Ok();
        auto producer = engine::FieldCodec<V>::Parse(*found, Context(name));
        if (!producer) return producer.GetError();
        out = producer.Value()(engine::InstanceContext{});
        return engine::Status::Ok();
    }
    // A field that must be a list of objects; `readItem(object)` reads each one in order.
    template <class ReadItem>
    engine::Status ReadObjectList(std::string_view name, ReadItem readItem) {
        m_Known.emplace(name);
        auto found = m_Json.Find(name);
        if (!found) return Context(name).Fail("missing field");
        if (!found->IsList())
            return Context(name).Fail(std::string("expected a list, got ") + found->KindName());
        for (size_t i = 0; i < found->Size(); ++i) {
            auto item = Open(found->At(i));
            if (!item) return item.GetError();
            if (engine::Status status = readItem(item.Value()); !status) return status;
            if (engine::Status status = item->CheckNoOtherFields(); !status) return status;
        }
        return engine::Status::Ok();
    }

    engine::Status CheckNoOtherFields() const;

    // Where a field sits, for errors found after reading (a value out of range).
    engine::ParseContext Context(std::string_view name) const;

private:
    explicit AssetObject(engine::JsonValue json) : m_Json(std::move(json)) {}

    engine::JsonValue m_Json;  // its path is "" for the file's root object
    std::set<std::string, std::less<>> m_Known;
};

}  // namespace keldra

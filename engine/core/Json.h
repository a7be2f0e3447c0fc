#pragma once
// The one JSON reader for everything read from outside: content files, input scripts, maps.
// Parsing never throws and never lets the library's exceptions out; every error names the
// file, and typed reads name the field ("file: path: what"):
//
//   auto document = ParseJson(text, "content/physics.json");
//   if (!document) return document.GetError();
//   JsonValue root = document->Root();
//   if (Status known = root.CheckKeys({"gravity", "iterations"}); !known) return known;
//   float gravity = -9.81f;
//   if (Status read = root.Read("gravity", gravity); !read) return read;
//
// A JsonValue is a view into its document (keep the document alive while it is used). Paths
// join keys with '/' and list positions with "[i]"; `WithPath` renames a value where a reader
// names it otherwise (by an object's name instead of its position).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace keldra::engine {

// Content files are small; the limits keep a damaged or hostile file from taking the memory
// or the stack (readers walk nested objects recursively).
constexpr size_t JSON_SIZE_LIMIT = 16 * 1024 * 1024;
constexpr int JSON_DEPTH_LIMIT = 200;

enum class JsonKind { NOTHING, OBJECT, LIST, TEXT, FLAG, WHOLE_NUMBER, NUMBER };

class JsonValue {
public:
    JsonValue(const nlohmann::json& json, std::shared_ptr<const std::string> file, std::string path);
    // A view of a value read elsewhere, for readers that still walk the library's values.
    JsonValue(const nlohmann::json& json, std::string file, std::string path)
        : JsonValue(json, std::make_shared<const std::string>(std::move(file)), std::move(path)) {}

    const std::string& File() const { return *m_File; }
    const std::string& Path() const { return m_Path; }
    JsonValue WithPath(std::string path) const { return JsonValue(*m_Json, m_File, std::move(path)); }
    // "file: path: what" (or "file: what" at the top of the file).
    Error Fail(std::string_view what) const;

    JsonKind Kind() const;
    // For messages: "text", "a list", "a whole number", ...
    const char* KindName() const;
    bool IsNull() const { return Kind() == JsonKind::NOTHING; }
    bool IsObject() const { return Kind() == JsonKind::OBJECT; }
    bool IsList() const { return Kind() == JsonKind::LIST; }
    bool IsText() const { return Kind() == JsonKind::TEXT; }
    bool IsFlag() const { return Kind() == JsonKind::FLAG; }
    bool IsWholeNumber() const { return Kind() == JsonKind::WHOLE_NUMBER; }
    bool IsNumber() const { return IsWholeNumber() || Kind() == JsonKind::NUMBER; }

    Result<std::string> Text() const;
    Result<double> Number() const;
    Result<float> Float() const;  // a number that also fits a float
    Result<int> WholeNumber() const;
    Result<int64_t> WholeNumber64() const;
    Result<bool> Flag() const;
    // The elements of a list, optionally of a bounded length.
    Result<std::vector<JsonValue>> List(size_t minimum = 0, size_t maximum = SIZE_MAX) const;
    // The index in `names` of the text this value holds.
    Result<size_t> Choice(std::span<const std::string_view> names) const;
    template <class E, size_t N>
    Result<E> Enumeration(const std::pair<const char*, E> (&values)[N]) const;

    // Lists and objects: number of elements or members (0 for anything else).
    size_t Size() const;
    // Element i of a list; the caller checks Size() first.
    JsonValue At(size_t index) const;

    // Object members. Find and Has are empty for a value that is not an object.
    bool Has(std::string_view key) const;
    std::optional<JsonValue> Find(std::string_view key) const;
    Result<JsonValue> Required(std::string_view key) const;
    // Members sorted by key (the order the library keeps them in).
    std::vector<std::pair<std::string, JsonValue>> Members() const;
    std::vector<std::string> Keys() const;
    // Fails on anything but an object (`what` says what was expected, e.g. "an object of settings").
    Status ExpectObject(std::string_view what = "an object") const;
    // Fails on an object with a key not in `known`, naming it and the closest known key:
    //   "path: unknown field 'goalCont' (did you mean 'goalCount'?)"; `noun` replaces "field".
    Status CheckKeys(std::span<const std::string_view> known, std::string_view noun = "field") const;
    Status CheckKeys(std::initializer_list<std::string_view> known, std::string_view noun = "field") const {
        return CheckKeys(std::span<const std::string_view>(known.begin(), known.size()), noun);
    }

    // Reads an optional member into `out`, leaving it untouched when the member is absent.
    Status Read(std::string_view key, std::string& out) const;
    Status Read(std::string_view key, double& out) const;
    Status Read(std::string_view key, float& out) const;
    Status Read(std::string_view key, int& out) const;
    Status Read(std::string_view key, bool& out) const;

    // For code that still walks the library's type itself.
    const nlohmann::json& Raw() const { return *m_Json; }

private:
    JsonValue Child(const nlohmann::json& json, std::string path) const {
        return JsonValue(json, m_File, std::move(path));
    }
    std::string MemberPath(std::string_view key) const;
    const std::string* TextOrNull() const;

    const nlohmann::json* m_Json;
    std::shared_ptr<const std::string> m_File;
    std::string m_Path;
};

// A parsed file: owns the tree its values look into.
class JsonDocument {
public:
    JsonDocument(nlohmann::json root, std::string file);
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    const std::string& File() const { return *m_File; }
    JsonValue Root() const;
    const nlohmann::json& Raw() const { return *m_Root; }

private:
    std::unique_ptr<nlohmann::json> m_Root;
    std::shared_ptr<const std::string> m_File;
};

// Parses text; `file` names it in every error. Invalid JSON, a number too large for a double,
// nesting deeper than JSON_DEPTH_LIMIT and text over `sizeLimit` bytes are errors.
Result<JsonDocument> ParseJson(std::string_view text, std::string file, size_t sizeLimit = JSON_SIZE_LIMIT);
// Reads and parses a file, refusing one over `sizeLimit` before reading it; `label` names it in
// errors (the path itself when empty).
Result<JsonDocument> ReadJsonFile(const std::filesystem::path& path, std::string label = {},
                                  size_t sizeLimit = JSON_SIZE_LIMIT);
// A file's text, under the same size limit, for readers of other formats.
Result<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& label,
                                 size_t sizeLimit = JSON_SIZE_LIMIT);

// The closest known name, for "did you mean" hints; empty when nothing is close.
std::string ClosestName(std::string_view wrong, std::span<const std::string> known);
std::string ClosestName(std::string_view wrong, std::span<const std::string_view> known);
// " (did you mean 'x'?)" with the closest known name, or nothing when none is close.
std::string DidYouMean(std::string_view wrong, std::span<const std::string> known);
std::string DidYouMean(std::string_view wrong, std::span<const std::string_view> known);

template <class E, size_t N>
Result<E> JsonValue::Enumeration(const std::pair<const char*, E> (&values)[N]) const {
    std::string_view names[N];
    for (size_t i = 0; i < N; ++i) names[i] = values[i].first;
    auto index = Choice(names);
    if (!index) return index.GetError();
    return values[index.Value()].second;
}

}  // namespace keldra::engine

/*
 * Turns JSON text or a file into a document that owns the parsed tree, and hands out light views
 * that pair a pointer into that tree with the file name and the path walked so far. Text passes a
 * size check, then a nesting check, and only then the parser, whose exceptions are turned into
 * error results. Typed reads check a value's kind and range before converting it, so a failure
 * names its place and nothing is silently changed. Views borrow from the tree, so the document
 * must outlive them.
 */
#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

namespace keldra::engine {

using nlohmann::json;

namespace {

// The library's messages begin with "[json.exception.parse_error.101] parse error at line 1,
// column 5: "; ours say the position in plain words and keep the library's reason.
std::string PlainReason(const json::exception& error) {
    std::string text = error.what();
    if (text.starts_with("[json.exception.")) {
        size_t close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    size_t column = text.find(", column ");
    if (text.starts_with("parse error at line ") && column != std::string::npos) {
        size_t colon = text.find(": ", column);
        // "parse error at line " is 20 characters long and ", column " is 9, which gives the
        // offsets of the two numbers.
        std::string line = text.substr(20, column - 20);
        std::string at =
            text.substr(column + 9, colon == std::string::npos ? std::string::npos : colon - column - 9);
        std::string reason = colon == std::string::npos ? std::string() : text.substr(colon + 2);
        return "line " + line + ", column " + at + (reason.empty() ? "" : ": " + reason);
    }
    return text;
}

// The nesting depth of the text's lists and objects, counted outside strings. Checked before
// parsing, since every reader walks nested values recursively.
int NestingDepth(std::string_view text) {
    // "[{}]" gives 2 and "[][]" gives 1. Openers and closers are not matched against each other;
    // the parser judges that later.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and let
            // later brackets in it be counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The number of single-character insertions, removals and replacements that turn one name into the
// other: "goalCont" to "goalCount" is 1. One row of the usual table is kept and overwritten for
// each character of `a`.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since the next column needs it as its diagonal.
            size_t above = row[j];
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // In order: drop a character of `a`, insert one of `b`, or replace one (free when they
            // are equal).
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[b.size()];
}

template <class Name>
std::string Closest(std::string_view wrong, std::span<const Name> known) {
    // A hint only helps when the names are close.
    std::string best;
    // One more than the largest distance accepted: 8 letters allow 2 edits, 12 letters allow 4.
    // The strict comparison below keeps the earliest of equally close names.
    size_t bestDistance = std::max<size_t>(2, wrong.size() / 3) + 1;
    for (const Name& candidate : known) {
        size_t distance = EditDistance(wrong, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = std::string(candidate);
        }
    }
    return best;
}

std::string Hint(const std::string& close) {
    return close.empty() ? std::string() : " (did you mean '" + close + "'?)";
}

}  // namespace

std::string ClosestName(std::string_view wrong, std::span<const std::string> known) {
    return Closest(wrong, known);
}
std::string ClosestName(std::string_view wrong, std::span<const std::string_view> known) {
    return Closest(wrong, known);
}
std::string DidYouMean(std::string_view wrong, std::span<const std::string> known) {
    return Hint(ClosestName(wrong, known));
}
std::string DidYouMean(std::string_view wrong, std::span<const std::string_view> known) {
    return Hint(ClosestName(wrong, known));
}

// Keeps the address of `value`, not a copy, so a temporary must never be passed here.
JsonValue::JsonValue(const json& value, std::shared_ptr<const std::string> file, std::string path)
    : m_Json(&value), m_File(std::move(file)), m_Path(std::move(path)) {}

Error JsonValue::Fail(std::string_view what) const {
    return Error{*m_File + ": " + (m_Path.empty() ? "" : m_Path + ": ") + std::string(what)};
}

JsonKind JsonValue::Kind() const {
    // The library stores 3 as an integer but 3.0 as a float, so 3.0 is NUMBER and fails a
    // whole-number read. Integers too large for 64 bits are also stored as floats.
    switch (m_Json->type()) {
        case json::value_t::object:
            return JsonKind::OBJECT;
        case json::value_t::array:
            return JsonKind::LIST;
        case json::value_t::string:
            return JsonKind::TEXT;
        case json::value_t::boolean:
            return JsonKind::FLAG;
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return JsonKind::WHOLE_NUMBER;
        case json::value_t::number_float:
            return JsonKind::NUMBER;
        default:
            return JsonKind::NOTHING;
    }
}

const char* JsonValue::KindName() const {
    switch (Kind()) {
        case JsonKind::OBJECT:
            return "an object";
        case JsonKind::LIST:
            return "a list";
        case JsonKind::TEXT:
            return "text";
        case JsonKind::FLAG:
            return "true/false";
        case JsonKind::WHOLE_NUMBER:
            return "a whole number";
        case JsonKind::NUMBER:
            return "a number";
        case JsonKind::NOTHING:
            break;
    }
    return "null";
}

const std::string* JsonValue::TextOrNull() const {
    // Null when the value is not text; otherwise the pointer borrows the string inside the tree.
    return m_Json->get_ptr<const std::string*>();
}

Result<std::string> JsonValue::Text() const {
    if (const std::string* text = TextOrNull()) return *text;
    return Fail(std::string("expected text, got ") + KindName());
}

Result<double> JsonValue::Number() const {
    // The parser refuses numbers too large for a double, so every number here is finite.
    if (!IsNumber()) return Fail(std::string("expected a number, got ") + KindName());
    // Integers convert too; beyond 2^53 they may be rounded to the nearest double.
    return m_Json->get<double>();
}

Result<float> JsonValue::Float() const {
    auto number = Number();
    if (!number) return number.GetError();
    // Compared as doubles before the cast, because casting a value outside the float range is
    // undefined. 1e39 is refused, while 0.1 is merely rounded.
    if (std::abs(number.Value()) > static_cast<double>(std::numeric_limits<float>::max()))
        return Fail("number out of range for a 32-bit float");
    return static_cast<float>(number.Value());
}

Result<int64_t> JsonValue::WholeNumber64() const {
    if (!IsWholeNumber()) return Fail(std::string("expected a whole number, got ") + KindName());
    // The library keeps non-negative integers unsigned, so 9223372036854775808 would turn negative
    // in the conversion below. Negative numbers are stored signed and already fit.
    if (m_Json->is_number_unsigned() &&
        m_Json->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return Fail("number out of range for a 64-bit integer");
    return m_Json->get<int64_t>();
}

Result<int> JsonValue::WholeNumber() const {
    auto number = WholeNumber64();
    if (!number) return number.GetError();
    // 3000000000 passes the 64-bit read but is refused here, as the cast would change its value.
    if (number.Value() < std::numeric_limits<int>::min() || number.Value() > std::numeric_limits<int>::max())
        return Fail("number out of range for a 32-bit integer");
    return static_cast<int>(number.Value());
}

Result<bool> JsonValue::Flag() const {
    if (!IsFlag()) return Fail(std::string("expected true or false, got ") + KindName());
    return m_Json->get<bool>();
}

Result<std::vector<JsonValue>> JsonValue::List(size_t minimum, size_t maximum) const {
    if (!IsList() || m_Json->size() < minimum || m_Json->size() > maximum) {
        // The message states the bounds that were asked for: a list of 2 read with List(3, 3)
        // gives "expected a list of 3, got a list of 2". SIZE_MAX stands for no upper bound and is
        // not printed.
        std::string expected = "a list";
        if (minimum == maximum)
            expected += " of " + std::to_string(minimum);
        else if (maximum != SIZE_MAX)
            expected += " of " + std::to_string(minimum) + " to " + std::to_string(maximum);
        else if (minimum > 0)
            expected += " of at least " + std::to_string(minimum);
        return Fail("expected " + expected + ", got " + KindName() +
                    (IsList() ? " of " + std::to_string(m_Json->size()) : std::string()));
    }
    std::vector<JsonValue> elements;
    elements.reserve(m_Json->size());
    // The elements are views with their own paths, so they depend on the document just as this
    // value does.
    for (size_t i = 0; i < m_Json->size(); ++i) elements.push_back(At(i));
    return elements;
}

Result<size_t> JsonValue::Choice(std::span<const std::string_view> names) const {
    const std::string* text = TextOrNull();
    if (text == nullptr) return Fail(std::string("expected a name, got ") + KindName());
    std::string known;
    for (size_t i = 0; i < names.size(); ++i) {
        // The match is exact, including case, and the first of equal names wins. The names passed
        // over are gathered so that a failure can list them all.
        if (*text == names[i]) return i;
        known += (known.empty() ? "" : ", ") + std::string(names[i]);
    }
    return Fail("unknown value '" + *text + "' (expected one of " + known + ")");
}

size_t JsonValue::Size() const {
    // The library reports size 1 for text, numbers and flags, hence the check of the kind.
    return IsList() || IsObject() ? m_Json->size() : 0;
}

JsonValue JsonValue::At(size_t index) const {
    // Appended piece by piece: GCC 12 at -O3 mistakes "[" + text + "]" for an overlapping copy.
    std::string path = m_Path;
    // Element 2 of "points" gets the path "points[2]"; in a list at the top of the file it is just
    // "[2]".
    path += '[';
    path += std::to_string(index);
    path += ']';
    return Child((*m_Json)[index], std::move(path));
}

std::string JsonValue::MemberPath(std::string_view key) const {
    // Inside "physics", the key "gravity" becomes "physics/gravity"; at the top of the file the
    // key stands alone, without a leading slash.
    return m_Path.empty() ? std::string(key) : m_Path + "/" + std::string(key);
}

bool JsonValue::Has(std::string_view key) const {
    return IsObject() && m_Json->contains(key);
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    if (!IsObject()) return std::nullopt;
    auto found = m_Json->find(key);
    // Only an absent key gives nothing. A member holding null is found, and comes back as a view
    // of kind NOTHING.
    if (found == m_Json->end()) return std::nullopt;
    return Child(*found, MemberPath(key));
}

Result<JsonValue> JsonValue::Required(std::string_view key) const {
    if (auto found = Find(key)) return *found;
    // The error carries the path of this object, since the missing member has no value to point
    // at. A null member counts as present.
    return Fail("missing field '" + std::string(key) + "'");
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
    std::vector<std::pair<std::string, JsonValue>> members;
    if (!IsObject()) return members;
    members.reserve(m_Json->size());
    for (auto it = m_Json->begin(); it != m_Json->end(); ++it)
        members.emplace_back(it.key(), Child(it.value(), MemberPath(it.key())));
    return members;
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    for (auto it = m_Json->begin(); it != m_Json->end(); ++it) keys.push_back(it.key());
    return keys;
}

Status JsonValue::ExpectObject(std::string_view what) const {
    if (IsObject()) return {};
    return Fail("expected " + std::string(what) + ", got " + KindName());
}

Status JsonValue::CheckKeys(std::span<const std::string_view> known, std::string_view noun) const {
    // Anything but an object passes, so a caller that needs an object must also call ExpectObject.
    // The check stops at the first unknown key.
    if (!IsObject()) return {};
    for (auto it = m_Json->begin(); it != m_Json->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(known.begin(), known.end(), key) == known.end())
            return Fail("unknown " + std::string(noun) + " '" + key + "'" + DidYouMean(key, known));
    }
    return {};
}

namespace {
// Shared by the Read overloads, which differ only in the typed reader they pass. `out` is assigned
// last, so it keeps its default both when the member is absent and when its conversion fails. An
// explicit null is an error here, not a request for the default.
template <class T, class Reader>
Status ReadMember(const JsonValue& object, std::string_view key, T& out, Reader read) {
    auto member = object.Find(key);
    if (!member) return {};
    auto value = read(*member);
    if (!value) return value.GetError();
    out = std::move(value.Value());
    return {};
}
}  // namespace

Status JsonValue::Read(std::string_view key, std::string& out) const {
    return ReadMember(*this, key, out, [](const JsonValue& value) { return value.Text(); });
}
Status JsonValue::Read(std::string_view key, double& out) const {
    return ReadMember(*this, key, out, [](const JsonValue& value) { return value.Number(); });
}
Status JsonValue::Read(std::string_view key, float& out) const {
    return ReadMember(*this, key, out, [](const JsonValue& value) { return value.Float(); });
}
Status JsonValue::Read(std::string_view key, int& out) const {
    return ReadMember(*this, key, out, [](const JsonValue& value) { return value.WholeNumber(); });
}
Status JsonValue::Read(std::string_view key, bool& out) const {
    return ReadMember(*this, key, out, [](const JsonValue& value) { return value.Flag(); });
}

// The tree lives on the heap so that its address stays the same when the document is moved, and
// views made earlier remain valid. Assigning over a document frees its old tree and ends the views
// into that one.
JsonDocument::JsonDocument(json root, std::string file)
    : m_Root(std::make_unique<json>(std::move(root))),
      m_File(std::make_shared<const std::string>(std::move(file))) {}
// Defined here because the header only forward-declares the library's type, and deleting the tree
// needs the full one.
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonValue JsonDocument::Root() const {
    return JsonValue(*m_Root, m_File, "");
}

Result<JsonDocument> ParseJson(std::string_view text, std::string file, size_t sizeLimit) {
    if (text.size() > sizeLimit)
        return Error{file + ": too large (" + std::to_string(text.size()) + " bytes; the limit is " +
                     std::to_string(sizeLimit) + ")"};
    // A depth of exactly 200 is accepted and 201 is refused, before any tree is built.
    if (NestingDepth(text) > JSON_DEPTH_LIMIT)
        return Error{file + ": nested deeper than " + std::to_string(JSON_DEPTH_LIMIT) +
                     " lists and objects"};
    try {
        // The tree holds its own copies, so `text` need not outlive this call.
        json root = json::parse(text.begin(), text.end());
        return JsonDocument(std::move(root), std::move(file));
    } catch (const json::parse_error& error) {
        return Error{file + ": not valid JSON (" + PlainReason(error) + ")"};
    } catch (const json::exception& error) {
        // A number too large for a double ("1e400") and the like.
        return Error{file + ": cannot be read (" + PlainReason(error) + ")"};
    } catch (const std::exception& error) {
        return Error{file + ": cannot be read (" + error.what() + ")"};
    }
}

Result<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& label,
                                 size_t sizeLimit) {
    std::error_code failure;
    // The error_code form reports failure through `failure` instead of throwing.
    auto size = std::filesystem::file_size(path, failure);
    if (failure) return Error{label + ": no such file"};
    if (size > sizeLimit)
        return Error{label + ": too large (" + std::to_string(size) + " bytes; the limit is " +
                     std::to_string(sizeLimit) + ")"};
    // Binary mode keeps line endings as stored, so the bytes read agree with the size measured
    // above.
    std::ifstream file(path, std::ios::binary);
    if (!file) return Error{label + ": cannot be opened"};
    std::string text(static_cast<size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // If the file shrank after it was measured, this cuts the unread zero bytes off the end. Bytes
    // added since then are not read.
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

Result<JsonDocument> ReadJsonFile(const std::filesystem::path& path, std::string label, size_t sizeLimit) {
    if (label.empty()) label = path.generic_string();
    auto text = ReadTextFile(path, label, sizeLimit);
    if (!text) return text.GetError();
    // The label is moved only now, as the file read above still needed it for its own errors.
    return ParseJson(text.Value(), std::move(label), sizeLimit);
}

}  // namespace keldra::engine
